/*
 * Reads a lyrics file's bytes and returns them as UTF-8 when they decode as UTF-16, otherwise
 * unchanged.
 */
#include "lyrics/lyrics_file.h"

#include <optional>

#include "lyrics/text_file.h"
#include "lyrics/utf16.h"

std::string readLyricsFile(const std::string& path) {
    std::string bytes = readFileBytes(path, kMaxLyricsFileBytes);
    if (std::optional<std::string> decoded = utf16FileAsUtf8(bytes)) return std::move(*decoded);
    return bytes;
}
