// Time stamping: a chosen tag cell takes the current time while a song plays.
#include "app/grid/lyrics_grid.h"
#include "app/grid/lyrics_grid_model.h"
#include "app/main_window/main_window.h"
#include "app/widgets/byte_line_edit.h"
#include "core/songs/audio_player.h"
#include "core/timing/time_text.h"

using namespace core;

void TForm1::StringGrid1Click() {
    if (!IsPlaying) return;
    const int column = StringGrid1->currentColumn();
    const int row = StringGrid1->currentRow();
    if (column >= 4 || row < 1) return;
    // Right after Play the clock has not run yet: the box is empty or still shows an earlier
    // play's time, so the player's own position is the time being heard.
    const std::string time =
        clockShowsThisPlay_ ? Edit1->bytes() : currentTimeText(player_.position());
    StringGrid1->gridModel()->setCell(column, row, stampText(time));
}
