#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/lyrics/text_encoding.h"
#include "core/session/file_access.h"
#include "core/session/notice.h"

// Files held in memory: a path exists when it has bytes here. Saves are recorded, not written.
class FakeFileAccess final : public core::FileAccess {
public:
    struct Save {
        std::string path;
        core::LrcHeader songInfo;
        std::vector<core::LyricRow> rows;
        core::FileLayout layout;
    };

    void put(const std::string& path, std::string bytes = {}) { files_[path] = std::move(bytes); }
    // From now on reads or saves throw IoError(message).
    void failReadsWith(std::string message) { readError_ = std::move(message); }
    void failSavesWith(std::string message) { saveError_ = std::move(message); }

    const std::vector<Save>& saves() const { return saves_; }
    const std::vector<std::string>& reads() const { return reads_; }

    bool exists(const std::string& path) override;
    core::FileBuffer readLyrics(const std::string& path) override;
    void saveLrc(const std::string& path, const core::LrcHeader& songInfo,
                 std::span<const core::LyricRow> rows, const core::FileLayout& layout) override;

private:
    std::map<std::string, std::string> files_;
    std::optional<std::string> readError_;
    std::optional<std::string> saveError_;
    std::vector<Save> saves_;
    std::vector<std::string> reads_;
};

class RecordingNoticeBoard final : public core::NoticeBoard {
public:
    void show(core::Notice notice) override { notices.push_back(notice); }
    std::vector<core::Notice> notices;
};

// Marks what it converted, so a test sees which texts went through it and in which direction.
class MarkingTextConverter final : public core::TextConverter {
public:
    struct Call {
        std::string bytes;
        core::TextEncoding from;
        core::TextEncoding to;
        bool operator==(const Call&) const = default;
    };

    std::string convert(std::string_view bytes, core::TextEncoding from,
                        core::TextEncoding to) override;
    std::vector<Call> calls;
};
