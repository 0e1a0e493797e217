#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace core {

// The lyrics document as the grid numbers it: row 0 is the header, lyric line n is row n.
// Cells are byte strings in the document's encoding; nothing here looks inside them.
inline constexpr int kGridColumns = 5;
inline constexpr int kTextColumn = 4;

using LyricRow = std::array<std::string, kGridColumns>;

class LyricsTable {
public:
    LyricsTable();

    // Counts the header row, so it is never below 1.
    int rowCount() const { return static_cast<int>(lines_.size()) + 1; }
    // Raising adds empty rows at the end, lowering discards rows from the end; never below 1.
    void setRowCount(int count);

    const std::string& cell(int column, int row) const;
    void setCell(int column, int row, std::string text);

    const LyricRow& row(int row) const;

    // Inserts an empty line below `row` (0 = below the header); the lines after it move down.
    void insertLineAfter(int row);
    // Removes lyric line `row` (1..rowCount-1); the lines after it move up. Returns false when
    // `row` names no lyric line.
    bool deleteLine(int row);

    const std::vector<LyricRow>& lines() const { return lines_; }
    void replaceLines(std::vector<LyricRow> lines) { lines_ = std::move(lines); }

private:
    LyricRow header_;
    std::vector<LyricRow> lines_;
};

}  // namespace core
