#pragma once

#include <span>
#include <string>

#include "core/lyrics/lrc_document.h"
#include "core/lyrics/text_file.h"

namespace core {

// The files the commands touch, behind an interface so that tests can give their own. Every
// failure raises IoError with the text the error box shows.
class FileAccess {
public:
    virtual ~FileAccess() = default;
    virtual bool exists(const std::string& path) = 0;
    // A lyrics file's bytes (size limit, UTF-16 as UTF-8).
    virtual FileBuffer readLyrics(const std::string& path) = 0;
    // Replaces the file without ever leaving it half-written.
    virtual void saveLrc(const std::string& path, const LrcHeader& songInfo,
                         std::span<const LyricRow> rows, const FileLayout& layout) = 0;
};

// The real file system.
class DiskFileAccess final : public FileAccess {
public:
    bool exists(const std::string& path) override;
    FileBuffer readLyrics(const std::string& path) override;
    void saveLrc(const std::string& path, const LrcHeader& songInfo, std::span<const LyricRow> rows,
                 const FileLayout& layout) override;
};

}  // namespace core
