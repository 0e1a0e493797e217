// Keyboard timing, corrections of tags by ear, the user's own edits, and undo.
#include <algorithm>
#include <string>

#include "core/session/session.h"
#include "core/timing/integer_text.h"
#include "core/timing/tag_shift.h"
#include "core/timing/word_edit.h"
#include "core/timing/word_times.h"

namespace core {

namespace {

int tagColumnOf(GridCell cell) {
    return cell.column < kTextColumn ? cell.column : 0;
}

// Where the current cell goes after an undo or redo: to the first changed row, if a line changed.
std::optional<GridCell> cellAt(std::optional<int> changedRow, GridCell current,
                               const LyricsDocument& document) {
    const int lastRow = document.rowCount() - 1;
    if (lastRow < 1) return std::nullopt;
    const int row = changedRow.value_or(current.row);
    return GridCell{current.column, std::clamp(row, 1, lastRow)};
}

}  // namespace

std::optional<GridCell> Session::stampAndAdvance(GridCell current) {
    if (!state_.isPlaying || current.row < 1 || current.row >= document_.rowCount()) {
        return std::nullopt;
    }
    if (wordMode_) return stampWord(current);
    stamp({tagColumnOf(current), current.row});
    const int lastRow = document_.rowCount() - 1;
    return GridCell{current.column, std::min(current.row + 1, lastRow)};
}

void Session::nudge(GridCell current, int32_t deltaMs) {
    if (current.row < 1 || current.row >= document_.rowCount()) return;
    if (wordMode_) return nudgeWord(current, deltaMs);
    const int column = tagColumnOf(current);
    std::optional<std::string> moved =
        shiftedTimeTag(document_.cell(column, current.row), deltaMs, tagPrecision_);
    if (!moved) return;
    document_.setCell(column, current.row, std::move(*moved));
    history_.record(document_);
}

namespace {

// Line tags, the word times of the texts and those of the background-vocal lines kept beside
// the rows all move, so the words stay with their lines.
void shiftTags(LyricsDocument& document, int32_t deltaMs, TagPrecision precision) {
    const auto replaceIfMoved = [&](int column, int row, std::optional<std::string> moved) {
        if (moved && *moved != document.cell(column, row)) {
            document.setCell(column, row, std::move(*moved));
        }
    };
    for (int row = 1; row < document.rowCount(); ++row) {
        for (int column = 0; column < kTextColumn; ++column) {
            replaceIfMoved(column, row,
                           shiftedTimeTag(document.cell(column, row), deltaMs, precision));
        }
        replaceIfMoved(kTextColumn, row,
                       shiftedWordTimes(document.cell(kTextColumn, row), deltaMs, precision));
    }
    FileLayout layout = document.layout();
    for (KeptLine& kept : layout.lines) {
        if (!backgroundLineWords(kept.bytes)) continue;
        if (std::optional<std::string> moved = shiftedWordTimes(kept.bytes, deltaMs, precision)) {
            kept.bytes = std::move(*moved);
        }
    }
    document.setLayout(std::move(layout));
}

}  // namespace

void Session::shiftAllTags(int32_t deltaMs) {
    if (deltaMs == 0) return;
    shiftTags(document_, deltaMs, tagPrecision_);
    history_.record(document_);
}

void Session::bakeOffset() {
    const std::string& text = document_.songField(SongField::Offset);
    // An empty box is no offset; other text that is no number raises the conversion error.
    if (text.empty()) return;
    const int32_t offsetMs = parseInteger(text);
    // A tag shows when the position plus the offset reaches it.
    shiftTags(document_, offsetMs == INT32_MIN ? INT32_MAX : -offsetMs, tagPrecision_);
    if (text != "0") document_.setSongField(SongField::Offset, "0");
    history_.record(document_);
}

void Session::setCellText(GridCell cell, std::string bytes) {
    typeIntoCell(cell, std::move(bytes));
    cellEditEnded();
}

void Session::typeIntoCell(GridCell cell, std::string bytes) {
    if (cell.row < 1 || cell.row >= document_.rowCount()) return;
    if (cell.column < 0 || cell.column >= kGridColumns) return;
    if (cell.column == kTextColumn) {
        // The editor shows a word-timed text as its words: the words kept keep their times,
        // measured against the text as the edit found it, so a word typed over and back again
        // gets its time back.
        if (!editedText_ || editedText_->first != cell.row)
            editedText_ = {cell.row, document_.cell(cell.column, cell.row)};
        bytes = textKeepingWordTimes(editedText_->second, bytes, document_.encoding());
    }
    if (document_.cell(cell.column, cell.row) == bytes) return;
    document_.setCell(cell.column, cell.row, std::move(bytes));
}

void Session::cellEditEnded() {
    editedText_.reset();
    history_.record(document_);
}

void Session::setSongField(SongField field, std::string bytes) {
    if (document_.songField(field) == bytes) return;
    document_.setSongField(field, std::move(bytes));
    // Typing in one box merges into one step; each box has its own key.
    history_.record(document_, "songField" + std::to_string(static_cast<int>(field)));
}

void Session::setEncoding(TextEncoding encoding) {
    document_.setEncoding(encoding);
    history_.record(document_);
}

std::optional<GridCell> Session::undo(GridCell current) {
    if (!history_.canUndo()) return std::nullopt;
    const std::optional<int> changed = history_.undo(document_);
    restoreWordCursor();
    return cellAt(changed, current, document_);
}

std::optional<GridCell> Session::redo(GridCell current) {
    if (!history_.canRedo()) return std::nullopt;
    const std::optional<int> changed = history_.redo(document_);
    restoreWordCursor();
    return cellAt(changed, current, document_);
}

}  // namespace core
