#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/lyrics/line_ends.h"

namespace core {

// The line rules shared by every reader of lyrics files (LRC, plain text, the preview):
// - `LineSplitter` cuts the data into lines: a line ends at CR LF, at CR or at LF; 0x1A or the
//   end of the data ends the last line and the file. A UTF-8 byte-order mark at the very start
//   is skipped, so the first line (usually the title) is not lost.
// - `trimLine` removes the bytes 0x00 to 0x20 from both ends of a line.
// - `LineTags` takes the tags in front of the lyric text of a trimmed line.
// Lines are views into the caller's data: nothing is copied.

// The width of the tags older files and the time stamps have: "[mm:ss.xx]".
inline constexpr std::size_t kTimeTagWidth = 10;
inline constexpr int kMaxTagsPerLine = 4;

class LineSplitter {
public:
    explicit LineSplitter(std::string_view data);
    // Not copied: it points into its own list of line ends.
    LineSplitter(const LineSplitter&) = delete;
    LineSplitter& operator=(const LineSplitter&) = delete;

    // Sets `line` to the next line without its line end; false once the data is used up.
    // Inlined into the readers' loops: a call per line costs more than the line's own work.
    [[gnu::always_inline]] bool next(std::string_view& line) {
        if (next_ == last_ && !findMore()) {
            // No line end is left: the rest, when there is any, is the last line.
            if (start_ == dataEnd_) return false;
            line = std::string_view(start_, static_cast<std::size_t>(dataEnd_ - start_));
            start_ = dataEnd_;
            return true;
        }
        const char* const end = stretch_ + *next_++;
        // A CR before a marked LF is the start of a CR LF (see line_ends.h). Never one ending
        // the line before: that CR would have been marked itself, so the line would be empty.
        const bool crLf = end > start_ && end[-1] == '\r';
        line = std::string_view(start_, static_cast<std::size_t>(end - start_) - crLf);
        start_ = end + 1;
        return true;
    }

private:
    // Finds the line ends of the next stretch that has any; false when none is left.
    bool findMore();

    // Pointers rather than offsets: the fewer steps per line, the better.
    std::string_view data_;
    const char* start_ = nullptr;    // where the next line starts
    const char* dataEnd_ = nullptr;  // where the data ends (at an end-of-file byte once found)
    const char* stretch_ = nullptr;  // where the stretch of `ends_` starts
    std::size_t searched_ = 0;       // where the search for line ends goes on
    const std::uint32_t* next_ = nullptr;               // the next of `ends_` to hand out
    const std::uint32_t* last_ = nullptr;               // past the last one found
    std::array<std::uint32_t, line_ends::kRoom> ends_;  // offsets from stretch_
};

inline std::string_view trimLine(std::string_view line) {
    const char* first = line.data();
    const char* last = first + line.size();
    while (first < last && static_cast<unsigned char>(*first) <= 0x20) ++first;
    while (last > first && static_cast<unsigned char>(last[-1]) <= 0x20) --last;
    return {first, static_cast<std::size_t>(last - first)};
}

// The offset header of a trimmed line, "[offset:" value "]", as the editor and the preview both
// read it: bytes 1 to 6 are "offset"; the bytes around them are not tested. Its value runs from
// byte 8 up to, not including, the last byte, whatever that is, and is empty when there is none.
bool isOffsetHeader(std::string_view line);
std::string_view offsetHeaderValue(std::string_view line);
// The value of a trimmed title, artist or album line, "[ti:" value "]": from byte 4 up to, not
// including, the last byte; the closing "]" is not tested.
std::string_view shortHeaderValue(std::string_view line);

// The width of the time tag at the start of `text`, or 0 when none starts there. A time tag is
// "[" 1-3 digits ":" 1-2 digits, optionally "." or ":" and 1-3 digits, then "]".
std::size_t timeTagWidth(std::string_view text);

inline bool isTimeTag(std::string_view tag) {
    return !tag.empty() && timeTagWidth(tag) == tag.size();
}

// The width of the word tag at the start of `text`, or 0 when none starts there. A word tag is
// what enhanced LRC times each word with inside a lyric text: a time tag's form in angle
// brackets, "<mm:ss.xx>".
std::size_t wordTagWidth(std::string_view text);

inline bool isWordTag(std::string_view tag) {
    return !tag.empty() && wordTagWidth(tag) == tag.size();
}

// The width of the tag at the start of `text`, or 0 when none starts there. A tag is a time tag
// of any width or, where none starts, ten bytes with "[" first and "]" last when more bytes
// follow them (so a ten-byte header line such as "[ti:abcde]" is no tag).
std::size_t tagWidth(std::string_view text);

namespace lines_detail {

inline bool isDigit(char c) {
    return static_cast<unsigned char>(c - '0') < 10;
}

// "[mm:ss.xx]", the tag every stamp writes: told in one go before the general form is tried.
// Its first eight bytes are tested as one word: the fixed bytes whole, the digits by their high
// half (3) and by that half once 6 is added (still 3 only for 0 to 9).
inline bool isStampTag(const char* p) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kMask = 0xF0FFF0F0FFF0F0FF;   // "[dd:dd.d" from the right
        constexpr std::uint64_t kFixed = 0x302E30303A30305B;  // '[', ':', '.', digits' 3
        constexpr std::uint64_t kDigits = 0xF000F0F000F0F000;
        constexpr std::uint64_t kSix = 0x0600060600060600;
        constexpr std::uint64_t kThree = 0x3000303000303000;
        std::uint64_t word = 0;
        std::memcpy(&word, p, sizeof word);
        return (word & kMask) == kFixed && ((word + kSix) & kDigits) == kThree && isDigit(p[8]) &&
               p[9] == ']';
    } else {
        return p[0] == '[' && isDigit(p[1]) && isDigit(p[2]) && p[3] == ':' && isDigit(p[4]) &&
               isDigit(p[5]) && p[6] == '.' && isDigit(p[7]) && isDigit(p[8]) && p[9] == ']';
    }
}

}  // namespace lines_detail

inline bool startsWithTag(std::string_view text) {
    return tagWidth(text) != 0;
}

// The tags at the start of a trimmed line and the lyric text after them, as views of the line:
// bytes unchanged. Kept as a few offsets, since one is made for every line of a file.
class LineTags {
public:
    // Takes up to four tags (see tagWidth), one after the other; the rest of the line is the
    // text, maybe empty or beginning with "[". Inlined, as LineSplitter::next is.
    [[gnu::always_inline]] explicit LineTags(std::string_view line) : line_(line) { take(0); }
    // The same, for a line the caller already saw begin with a stamp's tag ("[mm:ss.xx]"): that
    // tag is not tested again.
    struct StampFirst {};
    [[gnu::always_inline]] LineTags(std::string_view line, StampFirst) : line_(line), count_(1) {
        ends_[0] = kTimeTagWidth;
        take(kTimeTagWidth);
    }

    int count() const { return count_; }
    // Tag j (0-based); empty when the line has fewer tags.
    std::string_view tag(int j) const {
        if (j >= count_) return {};
        const std::size_t start = j == 0 ? 0 : ends_[static_cast<std::size_t>(j - 1)];
        return line_.substr(start, ends_[static_cast<std::size_t>(j)] - start);
    }
    // Where tag j ends in the line: where the tags before it end when the line has fewer.
    std::size_t end(int j) const { return ends_[static_cast<std::size_t>(j)]; }
    std::string_view text() const { return line_.substr(ends_[kMaxTagsPerLine - 1]); }

private:
    // Takes tags from `at` on, after the count_ tags already taken.
    [[gnu::always_inline]] void take(std::size_t at) {
        const std::string_view line = line_;
        // Both tag forms begin with "[", so a text is told at its first byte.
        while (count_ < kMaxTagsPerLine && at < line.size() && line[at] == '[') {
            const std::size_t width =
                line.size() - at >= kTimeTagWidth && lines_detail::isStampTag(line.data() + at)
                    ? kTimeTagWidth
                    : tagWidth(line.substr(at));
            if (width == 0) break;
            at += width;
            ends_[static_cast<std::size_t>(count_++)] = static_cast<std::uint32_t>(at);
        }
        // The missing tags are empty, ending where the last one does. A loop over all four,
        // which the compiler unrolls, rather than from count_, which it makes a vector loop.
        for (int j = 0; j < kMaxTagsPerLine; ++j) {
            if (j >= count_) ends_[static_cast<std::size_t>(j)] = static_cast<std::uint32_t>(at);
        }
    }

    std::string_view line_;
    int count_ = 0;
    std::array<std::uint32_t, kMaxTagsPerLine> ends_{};  // where each tag ends
};

}  // namespace core
