#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/timing/preview_state.h"
#include "core/timing/word_times.h"

namespace core {

// A word-timed lyric as the banner shows it: the text a listener reads (plainLyricText) and
// where each timed word sits in it.
struct BannerWords {
    std::string text;
    std::vector<PreviewWord> words;
    std::optional<int32_t> endMs;  // the closing tag's time
};

BannerWords bannerWordsOf(const WordTimedText& text);

// A last word without a closing tag lasts as long as the line's longest other word (a second on
// a line of one word), but never past the next line's first time.
void estimateUnendedWords(PreviewState& state);

// How much of a shown line has been sung: every byte of the text before `wordBegin`, and
// `fraction` (0..1) of the word at [wordBegin, wordEnd). `moving` while more is still to be
// sung, so that whoever draws it knows when to stop. While moving, the word takes `wipeMs` to
// wipe (0 before the first word begins), and the next word begins, or the line's words end, in
// `untilNextMs`, both in the tags' time: whoever draws it knows when it will next have to.
struct SungPart {
    uint32_t wordBegin = 0;
    uint32_t wordEnd = 0;
    double fraction = 0;
    bool moving = false;
    int64_t wipeMs = 0;
    int64_t untilNextMs = 0;
    bool operator==(const SungPart&) const = default;
};

// At `tagTimeMs` (the position in the tags' time): the word sung is the last of those from the
// first on whose starts have come, and it is wiped from its start to the next word's start (the
// line's end for the last). Nothing for a line without word times.
std::optional<SungPart> sungPartOf(const PreviewLine& line, int64_t tagTimeMs);

// The word of a row's text being sung at `tagTimeMs`, as an index into its timed words, by the
// rule above; a last word without a closing tag lasts as long as the row's longest other word.
// Nothing before the first word's start, once the last word has ended, or for a text without
// word times.
std::optional<std::size_t> sungWordOf(const WordTimedText& text, int64_t tagTimeMs);

// The sung part of the line the banner shows, at play position `positionMs`, with the offset
// applied as the banner applies it.
std::optional<SungPart> bannerSungPart(const PreviewState& state, int32_t positionMs);

}  // namespace core
