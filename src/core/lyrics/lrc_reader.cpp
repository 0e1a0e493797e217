#include "core/lyrics/lrc_reader.h"

#include <algorithm>
#include <vector>

#include "core/lyrics/lrc_lines.h"
#include "core/lyrics/lyrics_file.h"
#include "core/lyrics/text_file.h"
#include "core/lyrics/utf8.h"

namespace core {

namespace {

enum class HeaderKey { None, Title, Artist, Album, Offset };

// Which of the title, artist, album and offset rules a trimmed line matches; only the key's
// bytes are compared. A header line begins with "[": without that test, untimed lyrics such as
// "Still here" or "Far away" would be taken for a title or an artist and lost.
HeaderKey headerKey(std::string_view line) {
    // Byte by byte: this runs for every line, and most lines begin with a time tag.
    if (line.size() < 3 || line[0] != '[') return HeaderKey::None;
    const char first = line[1];
    const char second = line[2];
    if (first == 'a' && second == 'r') return HeaderKey::Artist;
    if (first == 't' && second == 'i') return HeaderKey::Title;
    if (first == 'a' && second == 'l') return HeaderKey::Album;
    if (first == 'o' && isOffsetHeader(line)) return HeaderKey::Offset;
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

// For a trimmed line that begins with a stamp ("[mm:ss.xx]", as every stamp is written): the
// width of its stamps when the line is one or two of them and then a text that starts no further
// tag, and 0 otherwise. Most lines are such; their rows are made directly, as LineTags would.
std::size_t plainStampsWidth(std::string_view line) {
    constexpr std::size_t kTwo = 2 * kTimeTagWidth;
    const auto tagMayStartAt = [line](std::size_t at) {
        return at < line.size() && line[at] == '[';
    };
    if (!tagMayStartAt(kTimeTagWidth)) return kTimeTagWidth;
    const bool secondStamp =
        line.size() >= kTwo && lines_detail::isStampTag(line.data() + kTimeTagWidth);
    return secondStamp && !tagMayStartAt(kTwo) ? kTwo : 0;
}

// The rows keep the file's bytes and point into them: no line is copied.
LrcDocument parseRows(LrcRows rows, std::size_t maxRows) {
    LrcDocument document;
    document.rows = std::move(rows);
    const std::string_view bytes = document.rows.bytes();
    // Most lines are a few dozen bytes: a guess that spares regrowing the table most times.
    document.rows.reserve(std::min(bytes.size() / 48 + 16, maxRows));
    document.layout.lineEnd = lineEndOf(withoutUtf8Bom(bytes));
    LineSplitter lines(bytes);
    // A row takes at least a byte of the data, so a limit no smaller than its size cannot be
    // passed: the rows need not be counted then (the table's count takes a division).
    const bool limited = maxRows < bytes.size();
    std::string_view rawLine;
    while (lines.next(rawLine)) {
        const std::string_view line = trimLine(rawLine);
        if (line.empty()) continue;
        // Most lines begin with a stamp's tag, which no header line does.
        const bool stamped = line.size() >= kTimeTagWidth && lines_detail::isStampTag(line.data());
        if (!stamped) {
            const HeaderKey key = headerKey(line);
            applyHeaderLine(key, line, document.header);
            // A header line makes no row, unless a tag starts it (as "[ti:abcde]x" has one); it
            // is kept whole in its place, so a save writes it back.
            const bool isHeader = key != HeaderKey::None || isOtherHeaderLine(line);
            if (isHeader && !startsWithTag(line)) {
                keepLine(document.layout, {static_cast<int>(document.rows.size()), keptKindOf(key),
                                           std::string(rawLine)});
                continue;
            }
        }
        if (limited && document.rows.size() == maxRows) throwTooManyLyricLines();
        const auto start = static_cast<std::size_t>(line.data() - bytes.data());
        const std::size_t end = start + line.size();
        const std::size_t stamps = stamped ? plainStampsWidth(line) : 0;
        if (stamps != 0) {
            const std::size_t tagsEnd = start + stamps;
            document.rows.addRow(start, {start + kTimeTagWidth, tagsEnd, tagsEnd, tagsEnd, end});
            continue;
        }
        const LineTags tags = stamped ? LineTags(line, LineTags::StampFirst{}) : LineTags(line);
        document.rows.addRow(start, {start + tags.end(0), start + tags.end(1), start + tags.end(2),
                                     start + tags.end(3), end});
    }
    return document;
}

}  // namespace

LrcDocument parseLrc(std::string data, std::size_t maxRows) {
    return parseRows(LrcRows(std::move(data)), maxRows);
}

LrcDocument parseLrc(FileBuffer data, std::size_t maxRows) {
    return parseRows(LrcRows(std::move(data.data), data.size), maxRows);
}

LrcDocument readLrcFile(const std::string& path) {
    return parseLrc(readLyricsBuffer(path));
}

}  // namespace core
