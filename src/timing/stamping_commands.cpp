// Time stamping: a chosen tag cell takes the current time while a song plays.
#include "app/byte_line_edit.h"
#include "app/main_window.h"
#include "lyrics/lyrics_grid.h"
#include "lyrics/lyrics_grid_model.h"
#include "timing/time_text.h"

void TForm1::StringGrid1Click() {
    if (!IsPlaying) return;
    const int column = StringGrid1->currentColumn();
    const int row = StringGrid1->currentRow();
    if (column >= 4 || row < 1) return;
    StringGrid1->gridModel()->setCell(column, row, stampText(Edit1->bytes()));
}
