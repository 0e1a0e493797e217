#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/lyrics/lyrics_document.h"
#include "core/timing/word_plan.h"
#include "core/waveform/waveform_view.h"

namespace core {

// One tag of the document: a line tag in a tag cell, or the start of a word of a row's text.
struct TagRef {
    int row = 0;
    int column = 0;
    std::optional<std::size_t> word;  // the word's index in the row's word plan
    bool operator==(const TagRef&) const = default;
};

// A tag the waveform strip marks: the first tag of each row, labelled with the line's first
// words, and in word mode each timed word, labelled with the word. Labels are bytes in the
// document's encoding.
struct StripMarker {
    TagRef tag;
    int32_t ms = 0;
    std::string label;
    bool operator==(const StripMarker&) const = default;
};

// The first words of a lyric text as a reader sees them (no word tags, no voice prefix): up to
// kLabelWords words and no more than about kLabelBytes bytes, but at least one word.
inline constexpr std::size_t kLabelWords = 4;
inline constexpr std::size_t kLabelBytes = 16;
std::string firstWordsOf(const std::string& text, TextEncoding encoding);

// The markers of the document in row order, a row's word markers after its line marker.
// `planOf` gives a row's words as word mode times them.
std::vector<StripMarker> stripMarkers(const LyricsDocument& document, bool wordMode,
                                      const std::function<WordPlan(int)>& planOf);

// The marker under `x` within `reachPx` pixels, the nearest; line markers win a tie, since
// they are the ones a user drags most.
std::optional<std::size_t> markerAt(const std::vector<StripMarker>& markers,
                                    const WaveformView& view, double x, double reachPx);

}  // namespace core
