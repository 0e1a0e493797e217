#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace core {

// A timed word of a banner line: it starts being sung at `startMs` (the tags' time) and shows
// as bytes [textBegin, textEnd) of the line's text, its blanks left out.
struct PreviewWord {
    int32_t startMs = 0;
    uint32_t textBegin = 0;
    uint32_t textEnd = 0;
    bool operator==(const PreviewWord&) const = default;
};

// One lyric line of the preview: the times of its tags in ms (none when the line has no such
// tag or it has been shown already), and the lyric text after the tags. A word-timed line also
// keeps its words and when the last one ends (its closing tag, or the loader's estimate).
struct PreviewLine {
    std::array<std::optional<int32_t>, 4> tagSlots;  // not "slots": Qt defines that word
    std::string text;
    std::vector<PreviewWord> words = {};
    std::optional<int32_t> wordsEndMs = std::nullopt;
};

// Grows with the file: every lyric line is previewed, however many there are.
using PreviewTable = std::vector<PreviewLine>;

}  // namespace core
