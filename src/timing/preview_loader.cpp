#include "timing/preview_loader.h"

#include <string>

#include "lyrics/utf8.h"
#include "timing/integer_text.h"

namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kEndOfFile = '\x1A';
constexpr int kMaxTags = 4;
constexpr std::size_t kTagWidth = 10;

// Calls `handle` with each line: a CR ends a line (an LF right after it belongs to that line
// end), an LF elsewhere is an ordinary byte, and a 0x1A byte ends the file.
template <typename Handler>
void forEachLine(std::string_view bytes, Handler&& handle) {
    const std::size_t endOfFile = bytes.find(kEndOfFile);
    if (endOfFile != std::string_view::npos) bytes = bytes.substr(0, endOfFile);
    while (!bytes.empty()) {
        const std::size_t end = bytes.find(kCarriageReturn);
        if (end == std::string_view::npos) {
            handle(bytes);
            return;
        }
        handle(bytes.substr(0, end));
        std::size_t next = end + 1;
        if (next < bytes.size() && bytes[next] == kLineFeed) ++next;
        bytes = bytes.substr(next);
    }
}

bool isBlank(char c) {
    return static_cast<unsigned char>(c) <= 0x20;
}

// Lines are used without the control bytes and blanks at either end.
std::string_view trimmed(std::string_view line) {
    while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
    while (!line.empty() && isBlank(line.back())) line.remove_suffix(1);
    return line;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The number of tags of a lyric line, 0 when it is none: k bracketed 10-byte tags at its start,
// then a text that is not empty and does not begin with "[". A one-tag line also needs a digit
// as its third byte, which keeps headers like [by:name]x out.
int lyricTagCount(std::string_view line) {
    for (int k = 1; k <= kMaxTags; ++k) {
        const std::size_t tagStart = kTagWidth * static_cast<std::size_t>(k - 1);
        const std::size_t textStart = tagStart + kTagWidth;
        if (line.size() <= textStart) return 0;
        if (line[tagStart] != '[' || line[textStart - 1] != ']') return 0;
        if (line[textStart] != '[') return k == 1 && !isDigit(line[2]) ? 0 : k;
    }
    return 0;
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

    const int tagCount = lyricTagCount(line);
    if (tagCount == 0) return;
    // Counted before converting, so a failing tag leaves its line counted and partly filled.
    PreviewLine& stored = state.lines.emplace_back();
    ++state.count;
    for (int j = 0; j < tagCount; ++j) {
        const std::size_t tagStart = kTagWidth * static_cast<std::size_t>(j);
        stored.tagSlots[static_cast<std::size_t>(j)] = std::to_string(tagTimeMs(line, tagStart));
    }
    stored.text = std::string(line.substr(kTagWidth * static_cast<std::size_t>(tagCount)));
}

}  // namespace

void loadPreview(std::string_view fileBytes, PreviewState& state) {
    state.lines.clear();
    state.count = 0;
    state.offset = 0;
    forEachLine(withoutUtf8Bom(fileBytes),
                [&state](std::string_view line) { loadLine(trimmed(line), state); });
}
