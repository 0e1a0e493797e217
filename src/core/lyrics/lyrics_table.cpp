/*
 * Holds the header row apart from the lyric lines and maps grid row n to lines_[n - 1].
 */
#include "core/lyrics/lyrics_table.h"

#include <stdexcept>

namespace core {

// Starts with one empty lyric line, so rowCount() is 2.
LyricsTable::LyricsTable() : lines_(1) {}

void LyricsTable::setRowCount(int count) {
    if (count < 1) count = 1;
    lines_.resize(static_cast<std::size_t>(count - 1));
}

const std::string& LyricsTable::cell(int column, int row) const {
    return this->row(row).at(static_cast<std::size_t>(column));
}

void LyricsTable::setCell(int column, int row, std::string text) {
    // Checked here because the column is then used with an unchecked index. The row relies on
    // at(): a negative one wraps to a huge index and throws too.
    if (column < 0 || column >= kGridColumns) throw std::out_of_range("Grid index out of range");
    if (row == 0) {
        header_[static_cast<std::size_t>(column)] = std::move(text);
    } else {
        lines_.at(static_cast<std::size_t>(row - 1))[static_cast<std::size_t>(column)] =
            std::move(text);
    }
}

const LyricRow& LyricsTable::row(int row) const {
    if (row == 0) return header_;
    if (row < 0 || row >= rowCount()) throw std::out_of_range("Grid index out of range");
    return lines_[static_cast<std::size_t>(row - 1)];
}

void LyricsTable::insertLineAfter(int row) {
    if (row < 0) row = 0;
    if (row > rowCount() - 1) row = rowCount() - 1;
    // Grid row n is lines_[n - 1], so begin() + n is the place just after it; row 0 inserts at the
    // front.
    lines_.insert(lines_.begin() + row, LyricRow{});
}

bool LyricsTable::deleteLine(int row) {
    if (row < 1 || row >= rowCount()) return false;
    lines_.erase(lines_.begin() + (row - 1));
    return true;
}

}  // namespace core
