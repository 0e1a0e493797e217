#include "core/lyrics/lrc_lines.h"

#include "core/lyrics/utf8.h"

namespace core {

namespace {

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

LineSplitter::LineSplitter(std::string_view data)
    : data_(withoutUtf8Bom(data)), start_(data_.data()), dataEnd_(data_.data() + data_.size()) {}

bool LineSplitter::findMore() {
    while (searched_ < data_.size()) {
        const line_ends::Found found = line_ends::find(data_, searched_, ends_.data());
        stretch_ = data_.data() + searched_;
        searched_ += line_ends::kStretch;
        // Nothing after an end-of-file byte is read.
        if (found.endOfFile != line_ends::kNoEndOfFile) {
            data_ = data_.substr(0, found.endOfFile);
            dataEnd_ = data_.data() + data_.size();
        }
        next_ = ends_.data();
        last_ = ends_.data() + found.count;
        if (found.count != 0) return true;
    }
    return false;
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
