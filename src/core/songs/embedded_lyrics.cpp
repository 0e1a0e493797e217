/*
 * Turns LRC text into the forms a song's tags hold, and stored lyrics back into LRC text. On the
 * way in, lyricsForSong evens out the line ends, parses the result and derives the plain text and,
 * through syncedEntries and lineEntries, the timed entries. On the way back, storedLrcText prefers
 * text that is already timed and otherwise rebuilds lines with lrcFromEntries. Both ways share one
 * convention: a line feed at the edge of an entry marks where a line begins or ends.
 */
#include "core/songs/embedded_lyrics.h"

#include <algorithm>

#include "core/lyrics/lrc_lines.h"
#include "core/lyrics/lrc_reader.h"
#include "core/timing/time_text.h"

namespace core {

namespace {

uint32_t wordTimeMs(std::string_view wordTag) {
    return static_cast<uint32_t>(timeTagMs(wordTag));
}

// Takes the line tag for the time and swaps its brackets, so [00:12.34] becomes <00:12.34>.
std::string wordTimeText(uint32_t ms) {
    const std::string tag = timeTagText(ms);
    return "<" + tag.substr(1, tag.size() - 2) + ">";
}

// The entries of one sung line: the text before the first word time at the line's time, then
// each word at its own. A text without word times is one entry.
std::vector<TimedText> lineEntries(uint32_t lineMs, std::string_view text) {
    // For a line at 10000 ms, "Oh <00:11.00>my" gives "Oh " at 10000 and "my" at 11000, while
    // "<00:11.00>my" gives only "my" at 11000. A word time at the very end leaves a last entry
    // with empty text.
    std::vector<TimedText> entries;
    TimedText* current = &entries.emplace_back(TimedText{lineMs, {}});
    for (std::size_t at = 0; at < text.size();) {
        if (const std::size_t width = wordTagWidth(text.substr(at))) {
            const uint32_t ms = wordTimeMs(text.substr(at, width));
            if (entries.size() == 1 && current->text.empty()) {
                current->timeMs = ms;  // the line begins with its first word
            } else {
                // Adding an entry may move the earlier ones in memory, so the pointer is taken
                // anew each time.
                current = &entries.emplace_back(TimedText{ms, {}});
            }
            at += width;
            continue;
        }
        current->text.push_back(text[at++]);
    }
    return entries;
}

std::string withoutWordTimes(std::string_view text) {
    std::string plain;
    for (std::size_t at = 0; at < text.size();) {
        if (const std::size_t width = wordTagWidth(text.substr(at))) {
            at += width;
        } else {
            plain.push_back(text[at++]);
        }
    }
    return plain;
}

bool hasTimedRow(const LrcRows& rows) {
    return std::any_of(rows.begin(), rows.end(), [](const LyricRowView& row) {
        return std::any_of(row.begin(), row.begin() + kTextColumn,
                           [](std::string_view cell) { return isTimeTag(cell); });
    });
}

bool isLineFeed(char c) {
    return c == '\n' || c == '\r';
}

// Synchronised entries as LRC lines, the first entry of a line giving the line's time and the
// others word times.
std::string lrcFromEntries(const std::vector<TimedText>& entries) {
    const bool marksLines = std::any_of(entries.begin(), entries.end(), [](const TimedText& e) {
        return e.text.find('\n') != std::string::npos;
    });
    std::string out;
    bool lineOpen = false;
    const auto closeLine = [&] {
        if (lineOpen) out += '\n';
        lineOpen = false;
    };
    // With line marks, the entries 1000 "Oh ", 1500 "my" and 3000 "\nLove" become the lines
    // "[00:01.00]Oh <00:01.50>my" and "[00:03.00]Love".
    for (const TimedText& entry : entries) {
        std::string_view text = entry.text;
        // Both edges are noted before the line feeds are stripped: a line's mark may stand at the
        // start of its first entry or at the end of its last.
        const bool startsLine = !text.empty() && isLineFeed(text.front());
        const bool endsLine = !text.empty() && isLineFeed(text.back());
        while (!text.empty() && isLineFeed(text.front())) text.remove_prefix(1);
        while (!text.empty() && isLineFeed(text.back())) text.remove_suffix(1);
        if (!marksLines || startsLine) closeLine();
        if (lineOpen) {
            out += wordTimeText(entry.timeMs);
        } else {
            out += timeTagText(entry.timeMs);
            lineOpen = true;
        }
        out += text;
        if (endsLine) closeLine();
    }
    closeLine();
    return out;
}

}  // namespace

std::vector<TimedText> syncedEntries(const LrcRows& rows) {
    std::vector<std::vector<TimedText>> lines;
    for (const LyricRowView row : rows) {
        // A row with two time tags gives its text twice, once for each time; the sort below moves
        // the repeats to their places.
        for (int column = 0; column < kTextColumn; ++column) {
            const std::string_view tag = row[static_cast<std::size_t>(column)];
            if (!isTimeTag(tag)) continue;
            lines.push_back(lineEntries(static_cast<uint32_t>(timeTagMs(tag)), row[kTextColumn]));
        }
    }
    // Whole lines are sorted, not single entries, so the words of a line stay together and the
    // line feed added below lands on the first of them.
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) {
        return a.front().timeMs < b.front().timeMs;
    });
    const bool wordTimed =
        std::any_of(lines.begin(), lines.end(), [](const auto& line) { return line.size() > 1; });
    std::vector<TimedText> entries;
    for (std::vector<TimedText>& line : lines) {
        // Once one line is split into words, lines of a single entry need the mark too:
        // lrcFromEntries takes an unmarked entry as a further word of the open line.
        if (wordTimed && !entries.empty()) line.front().text.insert(0, "\n");
        for (TimedText& entry : line) entries.push_back(std::move(entry));
    }
    return entries;
}

LyricsForSong lyricsForSong(std::string_view lrcText) {
    LyricsForSong result;
    LineSplitter lines(lrcText);
    std::string_view line;
    while (lines.next(line)) {
        result.lrcText += line;
        result.lrcText += '\n';
    }
    // Parsed from the evened-out text rather than from the argument, so the plain text and the
    // entries match the LRC text stored beside them.
    const LrcDocument document = parseLrc(result.lrcText);
    for (const LyricRowView row : document.rows) {
        result.plainText += withoutWordTimes(row[kTextColumn]);
        result.plainText += '\n';
    }
    result.synced = syncedEntries(document.rows);
    return result;
}

bool isTimedLrcText(std::string_view text) {
    return !text.empty() && hasTimedRow(parseLrc(std::string(text)).rows);
}

std::optional<std::string> storedLrcText(const StoredLyrics& stored) {
    // Timed text goes first because it comes back unchanged, with the lines that have no time,
    // which syncedEntries leaves out.
    if (isTimedLrcText(stored.text)) return stored.text;
    if (!stored.synced.empty()) return lrcFromEntries(stored.synced);
    return std::nullopt;
}

}  // namespace core
