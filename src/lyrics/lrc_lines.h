#pragma once

#include <cstddef>
#include <string_view>

// The line rules shared by every reader of lyrics files (LRC, plain text, the preview):
// - `LineSplitter` cuts the data into lines: a CR ends a line and an LF right after it belongs
//   to that line end; a lone LF is an ordinary byte; 0x1A or the end of the data ends the last
//   line and the file. A UTF-8 byte-order mark at the very start is skipped, so the first line
//   (usually the title) is not lost.
// - `trimLine` removes the bytes 0x00 to 0x20 from both ends of a line.
// - `lyricTagCount` tells whether a trimmed line is a lyric line and with how many tags.
// Lines are views into the caller's data: nothing is copied.

inline constexpr std::size_t kTimeTagWidth = 10;
inline constexpr int kMaxTagsPerLine = 4;

class LineSplitter {
public:
    explicit LineSplitter(std::string_view data);

    // Sets `line` to the next line without its line end; false once the data is used up.
    bool next(std::string_view& line);

private:
    std::string_view rest_;
    bool done_ = false;
};

std::string_view trimLine(std::string_view line);

// The number k of time tags (1 to 4) in front of the lyric text of a trimmed line, or 0 when it
// is no lyric line. Tag j is the 10 bytes from 10*(j-1), the text starts at 10*k and is never
// empty. Only the brackets are tested, not the bytes between them.
int lyricTagCount(std::string_view line);
