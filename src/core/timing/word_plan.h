#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/lyrics/text_encoding.h"
#include "core/timing/time_text.h"
#include "core/timing/word_times.h"

namespace core {

// A lyric text as it is being timed word by word: the words to stamp in order, each with its
// tag once it has one. A text that has word times keeps them as its words (a word can hold
// several split words, merged by the user); a text without is split into its words, which get
// their tags in front as they are stamped. Joined again, the parts give a valid enhanced LRC
// text, and a plan of an untouched text formats to its bytes.
struct PlannedWord {
    std::optional<WordTag> start;
    std::string text;  // blanks after the word included
    bool operator==(const PlannedWord&) const = default;
};

struct WordPlan {
    std::string voice;
    std::string lead;
    std::vector<PlannedWord> words;
    std::optional<WordTag> end;
    std::string trail;
    bool operator==(const WordPlan&) const = default;
};

WordPlan planWords(std::string_view text, TextEncoding encoding);
std::string formatPlan(const WordPlan& plan);

// The word tag a stamp writes: the stamp's time text in angle brackets.
WordTag stampedWordTag(int64_t timeMs, TagPrecision precision);

// Word `index` and the one after it become one word, with the first's tag (or the second's when
// the first has none). False when there is no word after it.
bool mergeWithNext(WordPlan& plan, std::size_t index);
// Word `index` cut into its split words again; the first keeps its tag, the others have none
// until they are stamped. False when it is a single word.
bool splitAgain(WordPlan& plan, std::size_t index, TextEncoding encoding);

// The words a listener reads, without tags, trimmed at the end (as the grid shows them).
std::vector<std::string> plainWordsOf(const WordPlan& plan);

}  // namespace core
