/*
 * Splits plain text into trimmed, non-empty lines, and moves such lines into the text cells of one
 * row each.
 */
#include "core/lyrics/text_lyrics_reader.h"

#include "core/lyrics/lrc_lines.h"

namespace core {

std::vector<std::string> parseTextLyrics(std::string_view data, std::size_t maxLines) {
    std::vector<std::string> lyrics;
    LineSplitter lines(data);
    std::string_view rawLine;
    while (lines.next(rawLine)) {
        const std::string_view line = trimLine(rawLine);
        if (line.empty()) continue;
        // Checked only once another non-blank line turns up, so exactly maxLines lines pass and
        // blank lines never count.
        if (lyrics.size() == maxLines) throwTooManyLyricLines();
        lyrics.emplace_back(line);
    }
    return lyrics;
}

std::vector<LyricRow> rowsFromTextLines(std::vector<std::string> lines) {
    std::vector<LyricRow> rows(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) rows[i][kTextColumn] = std::move(lines[i]);
    return rows;
}

}  // namespace core
