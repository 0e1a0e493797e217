/*
 * Turns the tags of a lyrics document into labelled markers and finds the one near a pixel. Each
 * row after row 0 gives at most one line marker, then in word mode its timed words; markerAt
 * searches that list through the view's mapping of time to pixels.
 */
#include "core/waveform/strip_markers.h"

#include <cmath>

#include "core/lyrics/lrc_lines.h"
#include "core/timing/word_split.h"
#include "core/timing/word_times.h"

namespace core {

namespace {

std::string trimmed(std::string text) {
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) text.pop_back();
    return text;
}

}  // namespace

std::string firstWordsOf(const std::string& text, TextEncoding encoding) {
    const SplitWords split = splitIntoWords(plainLyricText(text), encoding);
    std::string label;
    for (std::size_t i = 0; i < split.words.size() && i < kLabelWords; ++i) {
        const std::string& word = split.words[i];
        // The first word is taken whatever its length. Blanks at the end do not count: "Hello ",
        // "world ", "again " would make 17 bytes, so the label stays "Hello world".
        if (!label.empty() && trimmed(label + word).size() > kLabelBytes) break;
        label += word;
    }
    return trimmed(std::move(label));
}

std::vector<StripMarker> stripMarkers(const LyricsDocument& document, bool wordMode,
                                      const std::function<WordPlan(int)>& planOf) {
    std::vector<StripMarker> markers;
    for (int row = 1; row < document.rowCount(); ++row) {
        const std::string& text = document.cell(kTextColumn, row);
        for (int column = 0; column < kTextColumn; ++column) {
            const std::string& cell = document.cell(column, row);
            // Only the leftmost time tag of the row gets a marker; the break below skips the
            // others.
            if (!isTimeTag(cell)) continue;
            markers.push_back({{row, column, std::nullopt},
                               timeTagMs(cell),
                               firstWordsOf(text, document.encoding())});
            break;
        }
        // A text without "<" can hold no word tag, so no plan is asked for.
        if (!wordMode || text.find('<') == std::string::npos) continue;
        const WordPlan plan = planOf(row);
        const std::vector<std::string> words = plainWordsOf(plan);
        // Words without a start are skipped but still counted, so the stored index stays that of
        // the plan. The labels are read by the same index and must match the plan one to one.
        for (std::size_t i = 0; i < plan.words.size(); ++i) {
            if (plan.words[i].start)
                markers.push_back({{row, 0, i}, plan.words[i].start->ms, words[i]});
        }
    }
    return markers;
}

std::optional<std::size_t> markerAt(const std::vector<StripMarker>& markers,
                                    const WaveformView& view, double x, double reachPx) {
    std::optional<std::size_t> best;
    double bestDistance = reachPx;
    for (std::size_t i = 0; i < markers.size(); ++i) {
        const double distance = std::abs(view.xOf(markers[i].ms) - x);
        const bool closer =
            distance < bestDistance ||
            (distance == bestDistance && best && markers[*best].tag.word && !markers[i].tag.word);
        // A marker exactly at reachPx still counts. At equal distance the earlier one stays,
        // unless it is a word and the new one is a line marker.
        if (distance <= reachPx && (!best || closer)) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace core
