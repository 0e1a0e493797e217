#include "core/lyrics/lyrics_file.h"

#include <cstring>
#include <memory>
#include <optional>

#include "core/lyrics/text_file.h"
#include "core/lyrics/utf16.h"
#include "core/lyrics/utf32.h"

namespace core {

std::string readLyricsFile(const std::string& path) {
    std::string bytes = readFileBytes(path, kMaxLyricsFileBytes);
    if (std::optional<std::string> decoded = utf32FileAsUtf8(bytes)) return std::move(*decoded);
    if (std::optional<std::string> decoded = utf16FileAsUtf8(bytes)) return std::move(*decoded);
    return bytes;
}

FileBuffer readLyricsBuffer(const std::string& path) {
    FileBuffer bytes = readFileBuffer(path, kMaxLyricsFileBytes);
    std::optional<std::string> decoded = utf32FileAsUtf8(bytes.view());
    if (!decoded) decoded = utf16FileAsUtf8(bytes.view());
    return decoded ? fileBufferOf(*decoded) : std::move(bytes);
}

}  // namespace core
