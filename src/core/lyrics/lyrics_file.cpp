#include "core/lyrics/lyrics_file.h"

#include <optional>

#include "core/lyrics/text_file.h"
#include "core/lyrics/utf16.h"

namespace core {

std::string readLyricsFile(const std::string& path) {
    std::string bytes = readFileBytes(path, kMaxLyricsFileBytes);
    if (std::optional<std::string> decoded = utf16FileAsUtf8(bytes)) return std::move(*decoded);
    return bytes;
}

}  // namespace core
