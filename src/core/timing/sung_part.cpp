#include "core/timing/sung_part.h"

#include <algorithm>

namespace core {

namespace {

bool isBlank(char c) {
    return static_cast<unsigned char>(c) <= 0x20;
}

std::string_view withoutLeadingBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    return text;
}

constexpr int32_t kOneWordLineMs = 1000;

int32_t longestWordMs(const PreviewLine& line) {
    int32_t longest = 0;
    for (std::size_t i = 0; i + 1 < line.words.size(); ++i) {
        longest = std::max(longest, line.words[i + 1].startMs - line.words[i].startMs);
    }
    return longest > 0 ? longest : kOneWordLineMs;
}

}  // namespace

BannerWords bannerWordsOf(const WordTimedText& text) {
    BannerWords shown;
    shown.text = plainLyricText(text);
    if (!text.hasWordTimes()) return shown;
    // Built as plainLyricText builds the text: the lead without blanks before it, then each
    // word with the blanks on both sides of its tag kept on one side.
    std::string out(withoutLeadingBlanks(text.voice.empty() ? std::string_view(text.lead)
                                                            : withoutLeadingBlanks(text.lead)));
    for (const TimedWord& word : text.words) {
        std::string_view piece = word.text;
        if (out.empty() || isBlank(out.back())) piece = withoutLeadingBlanks(piece);
        const std::size_t blanksBefore = piece.size() - withoutLeadingBlanks(piece).size();
        std::size_t visible = piece.size();
        while (visible > blanksBefore && isBlank(piece[visible - 1])) --visible;
        PreviewWord& timed = shown.words.emplace_back();
        timed.startMs = word.start.ms;
        // The trimmed end of the text never cuts a word's visible bytes.
        timed.textBegin =
            static_cast<uint32_t>(std::min(out.size() + blanksBefore, shown.text.size()));
        timed.textEnd = static_cast<uint32_t>(std::min(out.size() + visible, shown.text.size()));
        out += piece;
    }
    if (text.end) shown.endMs = text.end->ms;
    return shown;
}

void estimateUnendedWords(PreviewState& state) {
    for (PreviewLine& line : state.lines) {
        if (line.words.empty() || line.wordsEndMs) continue;
        const int32_t lastStart = line.words.back().startMs;
        int64_t end = int64_t{lastStart} + longestWordMs(line);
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
    // A word whose start has not come holds back every word after it, even one timed earlier.
    std::size_t begun = 0;
    while (begun < words.size() && words[begun].startMs <= tagTimeMs) ++begun;
    if (begun == 0) return SungPart{0, 0, 0, true};
    const PreviewWord& word = words[begun - 1];
    const int64_t end = begun < words.size() ? int64_t{words[begun].startMs}
                                             : int64_t{line.wordsEndMs.value_or(word.startMs)};
    SungPart part{word.textBegin, word.textEnd, 1, begun < words.size()};
    if (end > tagTimeMs) {
        part.fraction =
            static_cast<double>(tagTimeMs - word.startMs) / static_cast<double>(end - word.startMs);
        part.moving = true;
    }
    return part;
}

std::optional<SungPart> bannerSungPart(const PreviewState& state, int32_t positionMs) {
    if (!state.shownLine || *state.shownLine >= state.lines.size()) return std::nullopt;
    return sungPartOf(state.lines[*state.shownLine], int64_t{positionMs} + state.offset);
}

}  // namespace core
