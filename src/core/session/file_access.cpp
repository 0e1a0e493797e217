#include "core/session/file_access.h"

#include "core/lyrics/lrc_writer.h"
#include "core/lyrics/lyrics_file.h"
#include "core/lyrics/text_file.h"

namespace core {

bool DiskFileAccess::exists(const std::string& path) {
    return fileExists(path);
}

FileBuffer DiskFileAccess::readLyrics(const std::string& path) {
    // Into storage neither zero-filled first nor placed where the kernel's copy runs slow,
    // which the document then takes over.
    return readLyricsBuffer(path);
}

void DiskFileAccess::saveLrc(const std::string& path, const LrcHeader& songInfo,
                             std::span<const LyricRow> rows, const FileLayout& layout) {
    saveLrcFile(path, songInfo, rows, layout);
}

}  // namespace core
