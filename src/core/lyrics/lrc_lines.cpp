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

// The first CR or LF at or after `from`, or kNotFound. One pass for both bytes: searching each
// with memchr would take two calls per line, which cost more than the rest of the reading.
std::size_t findLineEnd(std::string_view data, std::size_t from) {
    const char* at = data.data() + from;
    const char* const end = data.data() + data.size();
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; end - at >= 16; at += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const int found =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, cr), _mm_cmpeq_epi8(block, lf)));
        if (found != 0) {
            return static_cast<std::size_t>(at - data.data()) +
                   static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(found)));
        }
    }
#endif
    for (; at < end; ++at) {
        if (*at == '\r' || *at == '\n') return static_cast<std::size_t>(at - data.data());
    }
    return kNotFound;
}

bool isDigit(char c) {
    return static_cast<unsigned char>(c - '0') < 10;
}

// Moves `at` past up to `most` digits and tells whether it passed any.
bool skipDigits(const char*& at, const char* end, std::ptrdiff_t most) {
    const char* start = at;
    while (at < end && at - start < most && isDigit(*at)) ++at;
    return at != start;
}

// "[mm:ss.xx]", the tag every stamp writes: told in one go before the general form is tried.
bool isStampTag(const char* p) {
    return p[0] == '[' && isDigit(p[1]) && isDigit(p[2]) && p[3] == ':' && isDigit(p[4]) &&
           isDigit(p[5]) && p[6] == '.' && isDigit(p[7]) && isDigit(p[8]) && p[9] == ']';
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
}

bool LineSplitter::next(std::string_view& line) {
    if (done_) return false;
    const std::size_t end = findLineEnd(data_, position_);
    if (end == kNotFound) {
        line = data_.substr(position_);
        done_ = true;
        return true;
    }
    line = data_.substr(position_, end - position_);
    position_ = end + 1;
    // CR LF is one line end.
    if (data_[end] == '\r' && position_ < data_.size() && data_[position_] == '\n') ++position_;
    // A line end right before the end of the data starts no further line.
    done_ = position_ >= data_.size();
    return true;
}

std::string_view trimLine(std::string_view line) {
    std::size_t first = 0;
    std::size_t last = line.size();
    while (first < last && static_cast<unsigned char>(line[first]) <= 0x20) ++first;
    while (last > first && static_cast<unsigned char>(line[last - 1]) <= 0x20) --last;
    return line.substr(first, last - first);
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
