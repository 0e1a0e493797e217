/*
 * Reads a lyrics file within the size limit and decodes UTF-32 or UTF-16 to UTF-8.
 */
#include "core/lyrics/lyrics_file.h"

#include <optional>

#include "core/lyrics/text_file.h"
#include "core/lyrics/utf16.h"
#include "core/lyrics/utf32.h"

namespace core {

FileBuffer readLyricsBuffer(const std::string& path) {
    FileBuffer bytes = readFileBuffer(path, kMaxLyricsFileBytes);
    // UTF-32 is tried first because its little-endian byte-order mark begins with the UTF-16 one.
    std::optional<std::string> decoded = utf32FileAsUtf8(bytes.view());
    if (!decoded) decoded = utf16FileAsUtf8(bytes.view());
    return decoded ? fileBufferOf(*decoded) : std::move(bytes);
}

std::string readLyricsFile(const std::string& path) {
    return std::string(readLyricsBuffer(path).view());
}

}  // namespace core
