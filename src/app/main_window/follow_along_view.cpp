// Follow-along in the grid: the row the song has reached is highlighted and kept in view,
// except while the user works elsewhere in the lyrics, and the word being sung in it is marked.
#include <QScrollBar>

#include "app/grid/lyrics_grid.h"
#include "app/grid/lyrics_grid_model.h"
#include "app/main_window/main_window.h"
#include "app/steady_clock.h"

namespace {

// Rows kept in view below the followed one, so the next lines can be read ahead.
constexpr int kRowsAheadWhileFollowing = 2;

}  // namespace

void TForm1::connectFollowAlong() {
    if (!nowMs_) nowMs_ = &steadyClockMs;
    // Connected ahead of the handlers, which show the session when they end: the hold is on
    // by then.
    const auto hold = [this] { followHold_.userMoved(nowMs_()); };
    connect(StringGrid1, &LyricsGrid::cellChosen, this, hold);
    connect(StringGrid1, &LyricsGrid::stampKeyPressed, this, hold);
    // A scroll by the user (wheel, bar, keys on the bar); the program's scrolling is no action.
    connect(StringGrid1->verticalScrollBar(), &QScrollBar::actionTriggered, this, hold);
}

void TForm1::showFollowRow() {
    const std::optional<int> row = session_.state().followRow;
    // Only on a change: the clock runs this every 50 ms, and a change repaints two rows.
    if (StringGrid1->followRow() != row) StringGrid1->setFollowRow(row);
    // The word being sung in that row; the model repaints its cell only when the word changes.
    const std::optional<std::size_t> word = session_.state().followWord;
    StringGrid1->gridModel()->setSungWord(
        row && word ? std::optional(LyricsGridModel::SungWord{*row, *word}) : std::nullopt);
    // An open editor is the user's work in progress: it is not scrolled away either.
    if (!row || StringGrid1->isEditorOpen() || followHold_.holds(nowMs_())) return;
    StringGrid1->keepRowInView(*row, kRowsAheadWhileFollowing);
}
