#pragma once

#include <cstddef>
#include <string>

namespace core {

// The bytes of a lyrics file as every reader takes them (Open lyrics, the preview):
// - a file larger than 100 MB is refused at once with a clear message (IoError), before
//   anything is read or changed: no lyrics file is that large, and reading one would freeze
//   the window and could exhaust the memory;
// - a UTF-16 or UTF-32 file (with its byte-order mark) comes as UTF-8, so it opens as a UTF-8
//   document and a later Save writes UTF-8.
inline constexpr std::size_t kMaxLyricsFileBytes = std::size_t{100} * 1024 * 1024;

std::string readLyricsFile(const std::string& path);

struct FileBuffer;
// The same bytes, kept in storage the read did not have to zero-fill first.
FileBuffer readLyricsBuffer(const std::string& path);

}  // namespace core
