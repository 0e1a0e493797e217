#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/lyrics/lyrics_row_limit.h"
#include "core/lyrics/lyrics_table.h"

namespace core {

// Reads a plain-text lyrics file: one lyric per line, no times. Gives the lines that are not
// empty after trimming, in file order and trimmed; nothing inside a line is parsed, so a line
// with time tags is kept whole.
// More than `maxLines` lines raise the IoError of throwTooManyLyricLines().
std::vector<std::string> parseTextLyrics(std::string_view data, std::size_t maxLines = kNoRowLimit);

// Text lines as lyric rows with only their text cell filled.
std::vector<LyricRow> rowsFromTextLines(std::vector<std::string> lines);

}  // namespace core
