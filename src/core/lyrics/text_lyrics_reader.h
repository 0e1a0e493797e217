#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace core {

// Reads a plain-text lyrics file: one lyric per line, no times. Gives the lines that are not
// empty after trimming, in file order and trimmed; nothing inside a line is parsed, so a line
// with time tags is kept whole.
std::vector<std::string> parseTextLyrics(std::string_view data);

}  // namespace core
