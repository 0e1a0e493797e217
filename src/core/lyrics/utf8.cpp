#include "core/lyrics/utf8.h"

#include <cstdint>
#include <cstring>

namespace core {

bool isValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        // ASCII goes byte by byte without the full test: most lyrics files are mostly ASCII.
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = utf8SequenceLength(bytes, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

namespace {

// Whether the 8 bytes at `p` are all ASCII.
bool eightAscii(const unsigned char* p) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    return (word & 0x8080808080808080U) == 0;
}

// A well-formed three-byte sequence at `p`, with at least 3 bytes there: the form Chinese text
// takes, told in one go before the general test.
bool isThreeByteSequence(const unsigned char* p) {
    const unsigned char c = p[0];
    return (c & 0xF0) == 0xE0 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80 &&
           (c != 0xE0 || p[1] >= 0xA0) && (c != 0xED || p[1] <= 0x9F);
}

}  // namespace

bool readsAsUtf8(std::string_view bytes) {
    std::size_t inSequences = 0;  // non-ASCII bytes of well-formed sequences
    std::size_t stray = 0;        // non-ASCII bytes of none
    const auto* const begin = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = begin + bytes.size();
    const auto* p = begin;
    while (p < end) {
        // Runs of ASCII go 8 bytes at a time, the rest byte by byte.
        if (end - p >= 8 && eightAscii(p)) {
            p += 8;
            continue;
        }
        if (*p < 0x80) {
            ++p;
            continue;
        }
        // A run of three-byte sequences, as Chinese text is, goes without the tests above.
        const auto* const run = p;
        while (end - p >= 3 && isThreeByteSequence(p)) p += 3;
        if (p != run) {
            inSequences += static_cast<std::size_t>(p - run);
            continue;
        }
        const std::size_t length = utf8SequenceLength(bytes, static_cast<std::size_t>(p - begin));
        if (length == 0) {
            ++stray;
            ++p;
        } else {
            inSequences += length;
            p += length;
        }
    }
    return stray <= inSequences;
}

std::size_t utf8SequenceLength(std::string_view bytes, std::size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    if (at >= n) return 0;
    const unsigned char c = p[at];
    if (c < 0x80) return 1;
    std::size_t extra = 0;
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        extra = 1;
    } else if (c == 0xE0) {
        extra = 2;
        lo = 0xA0;
    } else if (c >= 0xE1 && c <= 0xEC) {
        extra = 2;
    } else if (c == 0xED) {
        extra = 2;
        hi = 0x9F;
    } else if (c >= 0xEE && c <= 0xEF) {
        extra = 2;
    } else if (c == 0xF0) {
        extra = 3;
        lo = 0x90;
    } else if (c >= 0xF1 && c <= 0xF3) {
        extra = 3;
    } else if (c == 0xF4) {
        extra = 3;
        hi = 0x8F;
    } else {
        return 0;
    }
    if (n - at <= extra) return 0;
    if (p[at + 1] < lo || p[at + 1] > hi) return 0;
    for (std::size_t k = 2; k <= extra; ++k) {
        if (p[at + k] < 0x80 || p[at + k] > 0xBF) return 0;
    }
    return extra + 1;
}

void appendUtf8(std::string& out, char32_t c) {
    const auto byte = [&](char32_t value) { out += static_cast<char>(value); };
    if (c < 0x80) {
        byte(c);
    } else if (c < 0x800) {
        byte(0xC0 | (c >> 6));
        byte(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        byte(0xE0 | (c >> 12));
        byte(0x80 | ((c >> 6) & 0x3F));
        byte(0x80 | (c & 0x3F));
    } else {
        byte(0xF0 | (c >> 18));
        byte(0x80 | ((c >> 12) & 0x3F));
        byte(0x80 | ((c >> 6) & 0x3F));
        byte(0x80 | (c & 0x3F));
    }
}

std::string_view withoutUtf8Bom(std::string_view bytes) {
    if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) bytes.remove_prefix(kUtf8Bom.size());
    return bytes;
}

}  // namespace core
