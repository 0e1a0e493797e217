#include "core/lyrics/lrc_reader.h"

#include <vector>

#include "core/lyrics/lrc_lines.h"
#include "core/lyrics/lyrics_file.h"

namespace core {

namespace {

// The value of a header line: from byte `start` up to, not including, the last byte; the
// closing "]" is not tested, so whatever byte ends the line is dropped.
std::string headerValue(std::string_view line, std::size_t start) {
    if (line.size() <= start + 1) return {};
    return std::string(line.substr(start, line.size() - 1 - start));
}

constexpr std::size_t kShortValueStart = 4;  // after "[ti:"

enum class HeaderKey { None, Title, Artist, Album, Offset };

// Which of the title, artist, album and offset rules a trimmed line matches; only the key's
// bytes are compared. A header line begins with "[": without that test, untimed lyrics such as
// "Still here" or "Far away" would be taken for a title or an artist and lost.
HeaderKey headerKey(std::string_view line) {
    if (line.empty() || line[0] != '[') return HeaderKey::None;
    const std::string_view key = line.substr(1, 2);
    if (key == "ar") return HeaderKey::Artist;
    if (key == "ti") return HeaderKey::Title;
    if (key == "al") return HeaderKey::Album;
    if (isOffsetHeader(line)) return HeaderKey::Offset;
    return HeaderKey::None;
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A header the document does not keep, such as "[by:name]" or "[length:03:00]": "[", letters,
// ":", anything, "]".
bool isOtherHeaderLine(std::string_view line) {
    if (line.size() < 4 || line.front() != '[' || line.back() != ']') return false;
    std::size_t at = 1;
    while (at < line.size() && isLetter(line[at])) ++at;
    return at > 1 && at < line.size() && line[at] == ':';
}

void applyHeaderLine(HeaderKey key, std::string_view line, LrcHeader& header) {
    switch (key) {
        case HeaderKey::Title:
            header.title = headerValue(line, kShortValueStart);
            break;
        case HeaderKey::Artist:
            header.artist = headerValue(line, kShortValueStart);
            break;
        case HeaderKey::Album:
            header.album = headerValue(line, kShortValueStart);
            break;
        case HeaderKey::Offset:
            header.offset = std::string(offsetHeaderValue(line));
            break;
        case HeaderKey::None:
            break;
    }
}

}  // namespace

LrcDocument parseLrc(std::string_view data, std::size_t maxRows) {
    LrcDocument document;
    // The lines that make rows are found first, as views, so the table of rows is allocated
    // once at its size: regrowing a table of large rows would copy them and touch twice the
    // memory, and splitting the file twice costs more than keeping the views.
    std::vector<std::string_view> rowLines;
    LineSplitter lines(data);
    std::string_view rawLine;
    while (lines.next(rawLine)) {
        const std::string_view line = trimLine(rawLine);
        if (line.empty()) continue;
        const HeaderKey key = headerKey(line);
        applyHeaderLine(key, line, document.header);
        // A header line makes no row, unless a tag starts it (as "[ti:abcde]x" has one).
        const bool isHeader = key != HeaderKey::None || isOtherHeaderLine(line);
        if (!isHeader || startsWithTag(line)) {
            if (rowLines.size() == maxRows) throwTooManyLyricLines();
            rowLines.push_back(line);
        }
    }
    document.rows.reserve(rowLines.size());
    for (const std::string_view line : rowLines) {
        const LineTags tags(line);
        // Built whole and moved in: a default row would be zero-filled first, which costs
        // more than the copying here.
        document.rows.push_back(LyricRow{std::string(tags.tag(0)), std::string(tags.tag(1)),
                                         std::string(tags.tag(2)), std::string(tags.tag(3)),
                                         std::string(tags.text())});
    }
    return document;
}

LrcDocument readLrcFile(const std::string& path) {
    return parseLrc(readLyricsFile(path));
}

}  // namespace core
