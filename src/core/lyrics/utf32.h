#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace core {

// A file that begins with a UTF-32 byte-order mark (FF FE 00 00 little-endian, 00 00 FE FF
// big-endian) as UTF-8 without the mark, as UTF-16 files are read. Nullopt when the bytes begin
// with no such mark. Ask this before UTF-16: the little-endian mark begins with UTF-16's. A unit
// that is no character (a surrogate, past U+10FFFF, a cut last unit) becomes U+FFFD.
std::optional<std::string> utf32FileAsUtf8(std::string_view bytes);

}  // namespace core
