// The grid's keys and context menu: timing from the keyboard, corrections by ear and undo.
#include "app/app_dialogs.h"
#include "app/grid/lyrics_grid.h"
#include "app/main_window/main_window.h"

namespace {

// Rows kept in view below the current one while stamping, so the next lines can be read ahead.
constexpr int kRowsAheadWhileStamping = 2;

}  // namespace

void TForm1::stampAndMoveDown() {
    const ShowAfter show{*this};
    const std::optional<core::GridCell> next = session_.stampAndAdvance(currentCell());
    if (!next) return;
    moveCurrentCell(next);
    StringGrid1->scrollToRowWithRowsBelow(next->row, kRowsAheadWhileStamping);
}

void TForm1::cellEditEnded() {
    const ShowAfter show{*this};
    session_.cellEditEnded();
}

void TForm1::nudgeCurrentTag(int32_t deltaMs) {
    const ShowAfter show{*this};
    session_.nudge(currentCell(), deltaMs);
}

void TForm1::playFromCurrentRow() {
    const ShowAfter show{*this};
    session_.playFromRow(currentCell());
}

void TForm1::shiftAllTags() {
    const ShowAfter show{*this};
    if (const std::optional<int> shift = dialogs_.askTagShift()) session_.shiftAllTags(*shift);
}

void TForm1::bakeOffset() {
    const ShowAfter show{*this};
    session_.bakeOffset();
}

void TForm1::undoChange() {
    const ShowAfter show{*this};
    moveCurrentCell(session_.undo(currentCell()));
}

void TForm1::redoChange() {
    const ShowAfter show{*this};
    moveCurrentCell(session_.redo(currentCell()));
}
