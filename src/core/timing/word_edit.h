#pragma once

#include <string>
#include <string_view>

#include "core/lyrics/text_encoding.h"

namespace core {

// A word-timed lyric text after the user retyped what it reads (its words without tags): the
// words that stayed, in the same order, keep their times; new or changed words have none, and
// the voice prefix and the closing tag stay. The text comes back unchanged when what it reads
// did not change. Typed text with word tags of its own, or a text without word times, is taken
// as typed.
std::string textKeepingWordTimes(std::string_view before, std::string_view typed,
                                 TextEncoding encoding);

}  // namespace core
