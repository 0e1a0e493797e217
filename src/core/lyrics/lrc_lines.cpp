#include "core/lyrics/lrc_lines.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/lyrics/utf8.h"

namespace core {

namespace {

constexpr char kEndOfFile = '\x1A';
constexpr std::size_t kNotFound = std::string_view::npos;

std::size_t findByte(std::string_view data, char byte, std::size_t from) {
    if (from >= data.size()) return kNotFound;
    const void* found = std::memchr(data.data() + from, byte, data.size() - from);
    if (found == nullptr) return kNotFound;
    return static_cast<std::size_t>(static_cast<const char*>(found) - data.data());
}

// One bit for each CR or LF among the 64 bytes at `at`.
std::uint64_t lineEndBits(const char* at) {
    std::uint64_t bits = 0;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (int part = 0; part < 4; ++part) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * part));
        const __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(block, cr), _mm_cmpeq_epi8(block, lf));
        bits |= std::uint64_t{static_cast<std::uint32_t>(_mm_movemask_epi8(ends))} << (16 * part);
    }
#else
    for (unsigned i = 0; i < 64; ++i) bits |= std::uint64_t{at[i] == '\r' || at[i] == '\n'} << i;
#endif
    return bits;
}

using lines_detail::isDigit;
using lines_detail::isStampTag;

// Moves `at` past up to `most` digits and tells whether it passed any.
bool skipDigits(const char*& at, const char* end, std::ptrdiff_t most) {
    const char* start = at;
    while (at < end && at - start < most && isDigit(*at)) ++at;
    return at != start;
}

// A time between `open` and `close`: "[mm:ss.xx]" for lines, "<mm:ss.xx>" for words.
std::size_t bracketedTimeWidth(std::string_view text, char open, char close) {
    // Read through pointers, unchecked: this runs for every line of a file.
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    if (begin == end || *begin != open) return 0;
    const char* at = begin + 1;
    if (!skipDigits(at, end, 3) || at == end || *at != ':') return 0;
    ++at;
    if (!skipDigits(at, end, 2) || at == end) return 0;
    if (*at == '.' || *at == ':') {
        ++at;
        if (!skipDigits(at, end, 3) || at == end) return 0;
    }
    if (*at != close) return 0;
    return static_cast<std::size_t>(at - begin) + 1;
}

// Ten bytes in brackets with more bytes behind them: the only tag form older readers knew.
bool startsWithTenByteTag(std::string_view text) {
    return text.size() > kTimeTagWidth && text[0] == '[' && text[kTimeTagWidth - 1] == ']';
}

}  // namespace

LineSplitter::LineSplitter(std::string_view data) : data_(withoutUtf8Bom(data)) {
    // Nothing after an end-of-file byte is read, so cut the data there once.
    const std::size_t end = findByte(data_, kEndOfFile, 0);
    if (end != kNotFound) data_ = data_.substr(0, end);
    done_ = data_.empty();
    if (!done_) readBlock();
}

void LineSplitter::readBlock() {
    // The LF of a CR LF is marked too: next() steps over it, and the bit, now before position_,
    // is passed over.
    if (data_.size() - block_ >= kBlock) {
        ends_ = lineEndBits(data_.data() + block_);
    } else {
        // The last few bytes, behind zeros that are no line end.
        char tail[kBlock] = {};
        std::memcpy(tail, data_.data() + block_, data_.size() - block_);
        ends_ = lineEndBits(tail);
    }
}

bool isOffsetHeader(std::string_view line) {
    constexpr std::string_view kKey = "offset";
    return line.size() > kKey.size() && line.substr(1, kKey.size()) == kKey;
}

std::string_view offsetHeaderValue(std::string_view line) {
    constexpr std::size_t kValueStart = 8;  // after "[offset:"
    if (line.size() <= kValueStart + 1) return {};
    return line.substr(kValueStart, line.size() - 1 - kValueStart);
}

std::string_view shortHeaderValue(std::string_view line) {
    constexpr std::size_t kValueStart = 4;  // after "[ti:"
    if (line.size() <= kValueStart + 1) return {};
    return line.substr(kValueStart, line.size() - 1 - kValueStart);
}

std::size_t timeTagWidth(std::string_view text) {
    return bracketedTimeWidth(text, '[', ']');
}

std::size_t wordTagWidth(std::string_view text) {
    return bracketedTimeWidth(text, '<', '>');
}

std::size_t tagWidth(std::string_view text) {
    if (text.size() >= kTimeTagWidth && isStampTag(text.data())) return kTimeTagWidth;
    const std::size_t width = timeTagWidth(text);
    if (width != 0) return width;
    return startsWithTenByteTag(text) ? kTimeTagWidth : 0;
}

}  // namespace core
