// The grid's header and its two line commands.
#include "app/grid/lyrics_grid.h"
#include "app/grid/lyrics_grid_model.h"
#include "app/main_window/main_window.h"

using namespace core;

namespace {

std::string headerCaption(int column) {
    if (column < 4) return TForm1::tr("时间标签%1").arg(column + 1).toStdString();
    return TForm1::tr("      歌 词").toStdString();
}

}  // namespace

void TForm1::FormShow() {
    for (int column = 0; column < kGridColumns; ++column) {
        StringGrid1->gridModel()->setCell(column, 0, headerCaption(column));
    }
}

void TForm1::epEfTrBtn11Click() {
    const int column = StringGrid1->currentColumn();
    const int row = StringGrid1->currentRow();
    StringGrid1->gridModel()->insertLineAfter(row);
    // The current cell stays on its line. With no line before, the new line 1 becomes current
    // as at start, so that typing goes into it at once.
    if (row >= 1) {
        StringGrid1->setCurrentCell(column, row);
    } else {
        StringGrid1->setCurrentCell(0, 1);
    }
}

void TForm1::epEfTrBtn12Click() {
    const int column = StringGrid1->currentColumn();
    const int row = StringGrid1->currentRow();
    LyricsGridModel* model = StringGrid1->gridModel();
    if (!model->deleteLine(row)) return;
    const int lastRow = model->gridRowCount() - 1;
    if (lastRow >= 1) StringGrid1->setCurrentCell(column, std::min(row, lastRow));
}
