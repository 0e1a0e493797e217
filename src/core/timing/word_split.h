#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/lyrics/text_encoding.h"

namespace core {

// A lyric text cut into the words a singer sings one at a time: Latin text at its blanks, and
// each Chinese, Japanese or Korean character a word of its own. A word keeps the blanks that
// follow it, and punctuation stays with the word before it, so joining the pieces gives the
// text back.
struct SplitWords {
    std::string leadingBlanks;
    std::vector<std::string> words;
};

SplitWords splitIntoWords(std::string_view text, TextEncoding encoding);

}  // namespace core
