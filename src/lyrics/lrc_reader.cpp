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

}  // namespace

void applyHeaderLine(std::string_view line, LrcHeader& header) {
    if (line.empty()) return;
    const std::string_view key = line.substr(1, 2);
    if (key == "ar") header.artist = headerValue(line, kShortValueStart);
    if (key == "ti") header.title = headerValue(line, kShortValueStart);
    if (key == "al") header.album = headerValue(line, kShortValueStart);
    if (line.substr(1, 6) == "offset") header.offset = headerValue(line, kOffsetValueStart);
}

LrcDocument parseLrc(std::string_view data) {
    LrcDocument document;
    LineSplitter lines(data);
    std::string_view rawLine;
    while (lines.next(rawLine)) {
        const std::string_view line = trimLine(rawLine);
        if (line.empty()) continue;
        applyHeaderLine(line, document.header);
        const int tags = lyricTagCount(line);
        if (tags == 0) continue;
        LyricRow& row = document.rows.emplace_back();
        for (int tag = 0; tag < tags; ++tag) {
            row[static_cast<std::size_t>(tag)] =
                line.substr(kTimeTagWidth * static_cast<std::size_t>(tag), kTimeTagWidth);
        }
        row[kTextColumn] = line.substr(kTimeTagWidth * static_cast<std::size_t>(tags));
    }
    return document;
}

LrcDocument readLrcFile(const std::string& path) {
    return parseLrc(readFileBytes(path));
}
