#include "core/lyrics/lrc_reader.h"

#include <vector>

#include "core/lyrics/lrc_lines.h"
#include "core/lyrics/lyrics_file.h"
#include "core/lyrics/utf8.h"

namespace core {

namespace {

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
            header.title = std::string(shortHeaderValue(line));
            break;
        case HeaderKey::Artist:
            header.artist = std::string(shortHeaderValue(line));
            break;
        case HeaderKey::Album:
            header.album = std::string(shortHeaderValue(line));
            break;
        case HeaderKey::Offset:
            header.offset = std::string(offsetHeaderValue(line));
            break;
        case HeaderKey::None:
            break;
    }
}

KeptLineKind keptKindOf(HeaderKey key) {
    switch (key) {
        case HeaderKey::Title:
            return KeptLineKind::Title;
        case HeaderKey::Artist:
            return KeptLineKind::Artist;
        case HeaderKey::Album:
            return KeptLineKind::Album;
        case HeaderKey::Offset:
            return KeptLineKind::Offset;
        case HeaderKey::None:
            break;
    }
    return KeptLineKind::Other;
}

// Keeps a line that makes no row where it stands. Only the last line of each box header is
// where the box's value is written back: an earlier one, whose value the later one replaced,
// is kept as it was, so it still reads as replaced.
void keepLine(FileLayout& layout, KeptLine line) {
    if (line.kind != KeptLineKind::Other) {
        for (KeptLine& earlier : layout.lines) {
            if (earlier.kind == line.kind) earlier.kind = KeptLineKind::Other;
        }
    }
    layout.lines.push_back(std::move(line));
}

}  // namespace

LrcDocument parseLrc(std::string_view data, std::size_t maxRows) {
    LrcDocument document;
    // The lines that make rows are found first, as views, so the table of rows is allocated
    // once at its size: regrowing a table of large rows would copy them and touch twice the
    // memory, and splitting the file twice costs more than keeping the views.
    std::vector<std::string_view> rowLines;
    document.layout.lineEnd = lineEndOf(withoutUtf8Bom(data));
    LineSplitter lines(data);
    std::string_view rawLine;
    while (lines.next(rawLine)) {
        const std::string_view line = trimLine(rawLine);
        if (line.empty()) continue;
        const HeaderKey key = headerKey(line);
        applyHeaderLine(key, line, document.header);
        // A header line makes no row, unless a tag starts it (as "[ti:abcde]x" has one); it is
        // kept whole in its place, so a save writes it back.
        const bool isHeader = key != HeaderKey::None || isOtherHeaderLine(line);
        if (!isHeader || startsWithTag(line)) {
            if (rowLines.size() == maxRows) throwTooManyLyricLines();
            rowLines.push_back(line);
        } else {
            keepLine(document.layout,
                     {static_cast<int>(rowLines.size()), keptKindOf(key), std::string(rawLine)});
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
