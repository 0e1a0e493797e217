/*
 * Serves lyrics from a map of paths to bytes and records saves without touching the disk; the text
 * converter prefixes its input instead of converting it.
 */
#include "support/fake_session_services.h"

#include "core/lyrics/io_error.h"

bool FakeFileAccess::exists(const std::string& path) {
    return files_.contains(path);
}

core::FileBuffer FakeFileAccess::readLyrics(const std::string& path) {
    // Recorded before either throw, so failed reads count too, while saveLrc records only the
    // saves that succeed.
    reads_.push_back(path);
    if (readError_) throw core::IoError(*readError_);
    auto file = files_.find(path);
    if (file == files_.end()) throw core::IoError("File not found");
    return core::fileBufferOf(file->second);
}

void FakeFileAccess::saveLrc(const std::string& path, const core::LrcHeader& songInfo,
                             std::span<const core::LyricRow> rows, const core::FileLayout& layout) {
    if (saveError_) throw core::IoError(*saveError_);
    // The rows are copied, because a span only views the caller's storage.
    saves_.push_back({path, songInfo, {rows.begin(), rows.end()}, layout});
}

std::string MarkingTextConverter::convert(std::string_view bytes, core::TextEncoding from,
                                          core::TextEncoding to) {
    calls.push_back({std::string(bytes), from, to});
    return bytes.empty() ? std::string() : "converted:" + std::string(bytes);
}
