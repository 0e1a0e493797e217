#pragma once

#include <cstddef>
#include <limits>

namespace core {

// Opening lyrics makes a row of five cells for every line, and the undo history keeps two more
// copies of the rows it records: a few hundred bytes a line however short the line is. A file of
// millions of one-letter lines would take many gigabytes and end in an allocation failure, so
// the rows a file may make are limited to what keeps the memory within about 20 times the file's
// size (and never below what a few hundred thousand rows need).
inline constexpr std::size_t kNoRowLimit = std::numeric_limits<std::size_t>::max();

std::size_t maxLyricRowsFor(std::size_t fileBytes);

// The message of the IoError raised when a file has more lines than its size allows; it is
// raised before the document changes.
inline constexpr char kTooManyLyricLinesMessage[] = "歌词行太多，不能打开!";

// Raises the IoError above.
[[noreturn]] void throwTooManyLyricLines();

}  // namespace core
