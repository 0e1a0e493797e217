#include "lyrics/lrc_lines.h"

#include <cstring>

#include "lyrics/utf8.h"

namespace {

constexpr char kEndOfFile = '\x1A';

}  // namespace

LineSplitter::LineSplitter(std::string_view data) : rest_(withoutUtf8Bom(data)) {
    // Nothing after an end-of-file byte is read, so cut the data there once.
    if (const void* end = std::memchr(rest_.data(), kEndOfFile, rest_.size())) {
        rest_ =
            rest_.substr(0, static_cast<std::size_t>(static_cast<const char*>(end) - rest_.data()));
    }
    done_ = rest_.empty();
}

bool LineSplitter::next(std::string_view& line) {
    if (done_) return false;
    const void* found = std::memchr(rest_.data(), '\r', rest_.size());
    if (found == nullptr) {
        line = rest_;
        done_ = true;
        return true;
    }
    const auto length = static_cast<std::size_t>(static_cast<const char*>(found) - rest_.data());
    line = rest_.substr(0, length);
    std::size_t lineEnd = length + 1;
    if (lineEnd < rest_.size() && rest_[lineEnd] == '\n') ++lineEnd;
    rest_.remove_prefix(lineEnd);
    // A line end right before the end of the data starts no further line.
    done_ = rest_.empty();
    return true;
}

std::string_view trimLine(std::string_view line) {
    std::size_t first = 0;
    std::size_t last = line.size();
    while (first < last && static_cast<unsigned char>(line[first]) <= 0x20) ++first;
    while (last > first && static_cast<unsigned char>(line[last - 1]) <= 0x20) --last;
    return line.substr(first, last - first);
}

int lyricTagCount(std::string_view line) {
    for (int tags = 1; tags <= kMaxTagsPerLine; ++tags) {
        const std::size_t tagStart = kTimeTagWidth * static_cast<std::size_t>(tags - 1);
        const std::size_t textStart = tagStart + kTimeTagWidth;
        // Tag `tags` needs its brackets and a text behind it; when it lacks them, no larger
        // count can hold either, and every smaller one has been ruled out already.
        if (line.size() <= textStart) return 0;
        if (line[tagStart] != '[' || line[textStart - 1] != ']') return 0;
        if (line[textStart] != '[') return tags;
    }
    return 0;
}
