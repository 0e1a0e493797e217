#include "lyrics/lrc_reader.h"

#include "lyrics/lrc_lines.h"
#include "lyrics/text_file.h"

namespace {

// The value of a header line: from byte `start` up to, not including, the last byte; the
// closing "]" is not tested, so whatever byte ends the line is dropped.
std::string headerValue(std::string_view line, std::size_t start) {
    if (line.size() <= start + 1) return {};
    return std::string(line.substr(start, line.size() - 1 - start));
}

constexpr std::size_t kShortValueStart = 4;   // after "[ti:"
constexpr std::size_t kOffsetValueStart = 8;  // after "[offset:"

std::size_t countLyricLines(std::string_view data) {
    std::size_t count = 0;
    LineSplitter lines(data);
    std::string_view line;
    while (lines.next(line)) {
        if (lyricTagCount(trimLine(line)) != 0) ++count;
    }
    return count;
}

// Applies the title, artist, album and offset header rules to one trimmed line. Each rule is
// tested on its own, and a later match replaces an earlier value.
void applyHeaderLine(std::string_view line, LrcHeader& header) {
    if (line.empty()) return;
    const std::string_view key = line.substr(1, 2);
    if (key == "ar") header.artist = headerValue(line, kShortValueStart);
    if (key == "ti") header.title = headerValue(line, kShortValueStart);
    if (key == "al") header.album = headerValue(line, kShortValueStart);
    if (line.substr(1, 6) == "offset") header.offset = headerValue(line, kOffsetValueStart);
}

}  // namespace

LrcDocument parseLrc(std::string_view data) {
    LrcDocument document;
    // Counting first costs a fraction of filling the rows, and saves regrowing a table of
    // large rows, which would copy them and touch twice the memory.
    document.rows.reserve(countLyricLines(data));
    LineSplitter lines(data);
    std::string_view rawLine;
    while (lines.next(rawLine)) {
        const std::string_view line = trimLine(rawLine);
        if (line.empty()) continue;
        applyHeaderLine(line, document.header);
        const int tags = lyricTagCount(line);
        if (tags == 0) continue;
        // Built whole and moved in: a default row would be zero-filled first, which costs
        // more than the copying here.
        const auto tag = [&](int index) {
            if (index >= tags) return std::string();
            return std::string(
                line.substr(kTimeTagWidth * static_cast<std::size_t>(index), kTimeTagWidth));
        };
        document.rows.push_back(
            LyricRow{tag(0), tag(1), tag(2), tag(3),
                     std::string(line.substr(kTimeTagWidth * static_cast<std::size_t>(tags)))});
    }
    return document;
}

LrcDocument readLrcFile(const std::string& path) {
    return parseLrc(readFileBytes(path));
}
