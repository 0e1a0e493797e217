#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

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

    // Sets `line` to the next line without its line end; false once the data is used up.
    bool next(std::string_view& line);

private:
    std::string_view data_;
    std::size_t position_ = 0;
    bool done_ = false;
};

std::string_view trimLine(std::string_view line);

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

inline bool startsWithTag(std::string_view text) {
    return tagWidth(text) != 0;
}

// The tags at the start of a trimmed line and the lyric text after them, as views of the line:
// bytes unchanged. Kept as a few offsets, since one is made for every line of a file.
class LineTags {
public:
    // Takes up to four tags (see tagWidth), one after the other; the rest of the line is the
    // text, maybe empty or beginning with "[".
    explicit LineTags(std::string_view line) : line_(line) {
        std::size_t at = 0;
        // Both tag forms begin with "[", so a text is told at its first byte.
        while (count_ < kMaxTagsPerLine && at < line.size() && line[at] == '[') {
            const std::size_t width = tagWidth(line.substr(at));
            if (width == 0) break;
            at += width;
            ends_[static_cast<std::size_t>(count_++)] = static_cast<std::uint32_t>(at);
        }
    }

    int count() const { return count_; }
    // Tag j (0-based); empty when the line has fewer tags.
    std::string_view tag(int j) const {
        if (j >= count_) return {};
        const std::size_t start = j == 0 ? 0 : ends_[static_cast<std::size_t>(j - 1)];
        return line_.substr(start, ends_[static_cast<std::size_t>(j)] - start);
    }
    std::string_view text() const {
        return line_.substr(count_ == 0 ? 0 : ends_[static_cast<std::size_t>(count_ - 1)]);
    }

private:
    std::string_view line_;
    int count_ = 0;
    std::array<std::uint32_t, kMaxTagsPerLine> ends_{};  // where each tag ends
};

}  // namespace core
