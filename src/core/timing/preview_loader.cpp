#include "core/timing/preview_loader.h"

#include <string>

#include "core/lyrics/lrc_lines.h"
#include "core/timing/integer_text.h"
#include "core/timing/preview_tick.h"
#include "core/timing/sung_part.h"
#include "core/timing/time_text.h"
#include "core/timing/word_times.h"

namespace core {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A ten-byte tag that is no time tag, such as "[x5:$F.-1]": minutes, seconds and hundredths
// from their fixed places, read as integers; the bytes between them are not looked at.
int32_t tenByteTagMs(std::string_view tag) {
    const int32_t minutes = parseInteger(tag.substr(1, 2));
    const int32_t seconds = parseInteger(tag.substr(4, 2));
    const int32_t hundredths = parseInteger(tag.substr(7, 2));
    // Two-byte fields stay within -9..99 (or $F), so this cannot overflow.
    return minutes * 60000 + seconds * 1000 + hundredths * 10;
}

int32_t tagMs(std::string_view tag) {
    return isTimeTag(tag) ? timeTagMs(tag) : tenByteTagMs(tag);
}

// The preview is stricter than the editor with a lone ten-byte tag: its third byte must be a
// digit, which keeps headers like [by:name]x out.
bool isPreviewed(const LineTags& tags) {
    if (tags.count() == 0) return false;
    if (tags.count() > 1 || isTimeTag(tags.tag(0))) return true;
    return isDigit(tags.tag(0)[2]);
}

// The preview takes an offset line only past ten bytes, and whatever byte comes first: a value
// of one byte such as "[offset:5]" leaves the offset as it was.
bool isPreviewedOffset(std::string_view line) {
    constexpr std::size_t kShortestOffsetLine = 11;
    return line.size() >= kShortestOffsetLine && isOffsetHeader(line);
}

void loadLine(std::string_view line, PreviewState& state) {
    if (isPreviewedOffset(line)) state.offset = parseInteger(offsetHeaderValue(line));

    const LineTags tags(line);
    if (!isPreviewed(tags)) return;
    // Counted before converting, so a failing tag leaves its line counted and partly filled.
    PreviewLine& stored = state.lines.emplace_back();
    ++state.count;
    for (int j = 0; j < tags.count(); ++j) {
        stored.tagSlots[static_cast<std::size_t>(j)] = tagMs(tags.tag(j));
    }
    // The banner shows the words, not the tags that time them, and keeps their times to
    // colour them as they are sung.
    if (tags.text().find('<') == std::string_view::npos) {
        stored.text = plainLyricText(tags.text());
        return;
    }
    BannerWords shown = bannerWordsOf(parseWordTimes(tags.text()));
    stored.text = std::move(shown.text);
    stored.words = std::move(shown.words);
    stored.wordsEndMs = shown.endMs;
}

}  // namespace

void loadPreview(std::string_view fileBytes, PreviewState& state) {
    state.lines.clear();
    state.count = 0;
    state.offset = 0;
    // Until the load completes, the first tick orders what was stored.
    state.dueOrder.clear();
    state.dueOrderReady = false;
    state.shownLine.reset();
    LineSplitter lines(fileBytes);
    std::string_view line;
    while (lines.next(line)) loadLine(trimLine(line), state);
    prepareDueOrder(state);
    estimateUnendedWords(state);
}

}  // namespace core
