/*
 * Walks the name once from left to right, each step taking either one byte to replace or one whole
 * UTF-8 sequence to copy.
 */
#include "core/songs/readable_name.h"

#include "core/lyrics/utf8.h"

namespace core {

namespace {

constexpr unsigned char kDelete = 0x7F;

}  // namespace

std::string readableName(std::string_view name) {
    std::string shown;
    shown.reserve(name.size());
    for (std::size_t at = 0; at < name.size();) {
        const auto byte = static_cast<unsigned char>(name[at]);
        // Tested first, because control bytes are also well-formed UTF-8 and would otherwise be
        // copied as they are.
        if (byte < 0x20 || byte == kDelete) {
            // The symbols follow the order of the codes, so a newline, 0x0A, becomes U+240A;
            // delete lies outside that row.
            appendUtf8(shown, byte == kDelete ? char32_t{0x2421}
                                              : char32_t{0x2400} + byte);  // visible symbols
            ++at;
        } else if (const std::size_t length = utf8SequenceLength(name, at); length > 0) {
            shown.append(name.substr(at, length));
            at += length;
        } else {
            appendUtf8(shown, kReplacementCharacter);
            ++at;
        }
    }
    return shown;
}

}  // namespace core
