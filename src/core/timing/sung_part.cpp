/*
 * Works out which timed word of a lyric line is being sung and how far it has got. While loading,
 * words are tied to byte ranges of the shown text, and lines without a closing time get an
 * estimated one. That estimate searches the due order, which must be built first. Later queries
 * count the words begun and measure the current one against the next start or the line's end.
 */
#include "core/timing/sung_part.h"

#include <algorithm>

namespace core {

namespace {

constexpr int32_t kOneWordLineMs = 1000;

// The banner's words and a row's words keep their starts in different places.
int32_t startOf(const PreviewWord& word) {
    return word.startMs;
}
int32_t startOf(const TimedWord& word) {
    return word.start.ms;
}

// Compares neighbouring starts, so the last word has no length of its own: starts 0, 400 and 1000
// give 600. One word, or starts that never rise, give the fallback.
template <typename Word>
int32_t longestWordMs(const std::vector<Word>& words) {
    int32_t longest = 0;
    for (std::size_t i = 0; i + 1 < words.size(); ++i)
        longest = std::max(longest, startOf(words[i + 1]) - startOf(words[i]));
    return longest > 0 ? longest : kOneWordLineMs;
}

// How many words have begun at `tagTimeMs`: a word whose start has not come holds back every
// word after it, even one timed earlier.
template <typename Word>
std::size_t begunWords(const std::vector<Word>& words, int64_t tagTimeMs) {
    std::size_t begun = 0;
    while (begun < words.size() && startOf(words[begun]) <= tagTimeMs) ++begun;
    return begun;
}

}  // namespace

BannerWords bannerWordsOf(const WordTimedText& text) {
    BannerWords shown;
    std::vector<PlainWordSpan> spans;
    shown.text = plainLyricText(text, spans);
    // Spans and words are paired by index, so both must keep the same order.
    for (std::size_t i = 0; i < spans.size(); ++i) {
        PreviewWord& timed = shown.words.emplace_back();
        timed.startMs = text.words[i].start.ms;
        timed.textBegin = static_cast<uint32_t>(spans[i].begin);
        timed.textEnd = static_cast<uint32_t>(spans[i].end);
    }
    if (text.end) shown.endMs = text.end->ms;
    return shown;
}

void estimateUnendedWords(PreviewState& state) {
    for (PreviewLine& line : state.lines) {
        if (line.words.empty() || line.wordsEndMs) continue;
        const int32_t lastStart = line.words.back().startMs;
        int64_t end = int64_t{lastStart} + longestWordMs(line.words);
        // Searches for a tag strictly later than the last start, so the line's own tag at that
        // time cannot cut the word to nothing. With words at 1000 and 1500 the estimate is 2000,
        // or 1800 if a tag stands there.
        const auto nextLine =
            std::upper_bound(state.dueOrder.begin(), state.dueOrder.end(), lastStart,
                             [](int32_t time, const DueTag& tag) { return time < tag.timeMs; });
        if (nextLine != state.dueOrder.end()) end = std::min<int64_t>(end, nextLine->timeMs);
        line.wordsEndMs = static_cast<int32_t>(end);
    }
}

std::optional<SungPart> sungPartOf(const PreviewLine& line, int64_t tagTimeMs) {
    if (line.words.empty()) return std::nullopt;
    const std::vector<PreviewWord>& words = line.words;
    const std::size_t begun = begunWords(words, tagTimeMs);
    if (begun == 0) return SungPart{0, 0, 0, true, 0, words[0].startMs - tagTimeMs};
    const PreviewWord& word = words[begun - 1];
    // Without a known end, the last word ends at its own start and so counts as fully sung.
    const int64_t end = begun < words.size() ? int64_t{words[begun].startMs}
                                             : int64_t{line.wordsEndMs.value_or(word.startMs)};
    SungPart part{word.textBegin, word.textEnd, 1, begun < words.size()};
    // Fails only for the last word, as a next word's start is still ahead. The word has begun, so
    // the divisor is positive: from 1000 to 1500, position 1200 gives 0.4 with 300 ms left.
    if (end > tagTimeMs) {
        part.fraction =
            static_cast<double>(tagTimeMs - word.startMs) / static_cast<double>(end - word.startMs);
        part.moving = true;
        part.wipeMs = end - word.startMs;
        part.untilNextMs = end - tagTimeMs;
    }
    return part;
}

std::optional<std::size_t> sungWordOf(const WordTimedText& text, int64_t tagTimeMs) {
    const std::size_t begun = begunWords(text.words, tagTimeMs);
    if (begun == 0) return std::nullopt;
    if (begun == text.words.size()) {
        // At least one word has begun here, so back() is valid. This estimate is not cut at a
        // following line, since only one row's text is known.
        const int64_t end = text.end
                                ? int64_t{text.end->ms}
                                : int64_t{startOf(text.words.back())} + longestWordMs(text.words);
        if (tagTimeMs >= end) return std::nullopt;
    }
    return begun - 1;
}

std::optional<SungPart> bannerSungPart(const PreviewState& state, int32_t positionMs) {
    if (!state.shownLine || *state.shownLine >= state.lines.size()) return std::nullopt;
    // Added in 64 bits so that a large position and offset cannot overflow.
    return sungPartOf(state.lines[*state.shownLine], int64_t{positionMs} + state.offset);
}

}  // namespace core
