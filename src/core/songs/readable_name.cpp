#include "core/songs/readable_name.h"

#include "core/lyrics/utf8.h"

namespace core {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
constexpr unsigned char kDelete = 0x7F;

// U+2400 + `code` for C0 controls, U+2421 for DEL, in UTF-8.
std::string controlSymbol(unsigned char code) {
    const unsigned symbol = code == kDelete ? 0x2421 : 0x2400 + code;
    return {static_cast<char>(0xE0 | (symbol >> 12)),
            static_cast<char>(0x80 | ((symbol >> 6) & 0x3F)),
            static_cast<char>(0x80 | (symbol & 0x3F))};
}

}  // namespace

std::string readableName(std::string_view name) {
    std::string shown;
    shown.reserve(name.size());
    for (std::size_t at = 0; at < name.size();) {
        const auto byte = static_cast<unsigned char>(name[at]);
        if (byte < 0x20 || byte == kDelete) {
            shown += controlSymbol(byte);
            ++at;
        } else if (const std::size_t length = utf8SequenceLength(name, at); length > 0) {
            shown.append(name.substr(at, length));
            at += length;
        } else {
            shown += kReplacement;
            ++at;
        }
    }
    return shown;
}

}  // namespace core
