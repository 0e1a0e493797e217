// The lyrics bar, the grid and the song information bar.
#include <QFile>

#include "app/app_dialogs.h"
#include "app/grid/lyrics_grid.h"
#include "app/main_window/main_window.h"

namespace {

constexpr int kTextFilterEntry = 1;

// Columns below core::kTextColumn are time tags, numbered from 1: column 0 gives "时间标签1".
std::string headerCaption(int column) {
    if (column < core::kTextColumn) return TForm1::tr("时间标签%1").arg(column + 1).toStdString();
    return TForm1::tr("      歌 词").toStdString();
}

}  // namespace

void TForm1::FormShow() {
    // Row 0 is the header, so this writes captions and leaves the lyric rows alone.
    for (int column = 0; column < core::kGridColumns; ++column)
        session_.document().setCell(column, 0, headerCaption(column));
}

void TForm1::epEfTrBtn9Click() {
    // Asked before the dialog opens; a false answer leaves the current lyrics as they are.
    if (!settleUnsavedChanges()) return;
    const auto choice = dialogs_.openFiles(tr("文本文件(*.txt)|*.txt|歌词文件(*.lrc)|*.lrc"));
    // Just the first chosen file is opened. encodeName turns its name into the system's bytes, the
    // form openLyricsFile shares with dropped files.
    if (choice)
        openLyricsFile(QFile::encodeName(choice->files.first()).toStdString(), choice->filterIndex);
}

void TForm1::openLyricsFile(const std::string& path, int filterIndex) {
    const ShowAfter show{*this};
    const auto chosen =
        filterIndex == kTextFilterEntry ? core::LyricsFormat::Text : core::LyricsFormat::Lrc;
    // The current cell is read before the session replaces the lyrics. ShowAfter was declared
    // first, so its destructor shows the session after the cell has moved.
    moveCurrentCell(session_.openLyrics(path, chosen, currentCell()));
}

void TForm1::epEfTrBtn10Click() {
    const ShowAfter show{*this};
    saveWithDialog();
}

void TForm1::epEfTrBtn11Click() {
    const ShowAfter show{*this};
    moveCurrentCell(session_.insertLineAfter(currentCell()));
}

void TForm1::epEfTrBtn12Click() {
    const ShowAfter show{*this};
    moveCurrentCell(session_.deleteLine(currentCell()));
}

void TForm1::epEfTrBtn15Click() {
    const ShowAfter show{*this};
    session_.distributeEvenly();
}

void TForm1::StringGrid1Click(core::CellChoice how) {
    const ShowAfter show{*this};
    session_.stamp(currentCell(), how);
}

void TForm1::LoadPreview() {
    const ShowAfter show{*this};
    session_.loadPreview();
}

void TForm1::Timer2Timer() {
    const ShowAfter show{*this};
    session_.previewTick();
}
