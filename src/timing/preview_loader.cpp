#include "timing/preview_loader.h"

#include <string>

#include "lyrics/lrc_lines.h"
#include "timing/integer_text.h"

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The preview is stricter than the editor with one-tag lines: the third byte must be a digit,
// which keeps headers like [by:name]x out.
int previewTagCount(std::string_view line) {
    const int tags = lyricTagCount(line);
    if (tags == 1 && !isDigit(line[2])) return 0;
    return tags;
}

// Minutes, seconds and hundredths of the tag starting at `tagStart`, in that order; the bytes
// between them are not looked at.
int32_t tagTimeMs(std::string_view line, std::size_t tagStart) {
    const int32_t minutes = parseInteger(line.substr(tagStart + 1, 2));
    const int32_t seconds = parseInteger(line.substr(tagStart + 4, 2));
    const int32_t hundredths = parseInteger(line.substr(tagStart + 7, 2));
    // Two-byte fields stay within -9..99 (or $F), so this cannot overflow.
    return minutes * 60000 + seconds * 1000 + hundredths * 10;
}

bool isOffsetLine(std::string_view line) {
    return line.size() > 10 && line.substr(1, 6) == "offset";
}

void loadLine(std::string_view line, PreviewState& state) {
    if (isOffsetLine(line)) state.offset = parseInteger(line.substr(8, line.size() - 9));

    const int tagCount = previewTagCount(line);
    if (tagCount == 0) return;
    // Counted before converting, so a failing tag leaves its line counted and partly filled.
    PreviewLine& stored = state.lines.emplace_back();
    ++state.count;
    for (int j = 0; j < tagCount; ++j) {
        const std::size_t tagStart = kTimeTagWidth * static_cast<std::size_t>(j);
        stored.tagSlots[static_cast<std::size_t>(j)] = std::to_string(tagTimeMs(line, tagStart));
    }
    stored.text = std::string(line.substr(kTimeTagWidth * static_cast<std::size_t>(tagCount)));
}

}  // namespace

void loadPreview(std::string_view fileBytes, PreviewState& state) {
    state.lines.clear();
    state.count = 0;
    state.offset = 0;
    LineSplitter lines(fileBytes);
    std::string_view line;
    while (lines.next(line)) loadLine(trimLine(line), state);
}
