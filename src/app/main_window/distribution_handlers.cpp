// Even time distribution.
#include <QComboBox>

#include "app/app_dialogs.h"
#include "app/grid/lyrics_grid.h"
#include "app/grid/lyrics_grid_model.h"
#include "app/main_window/main_window.h"
#include "core/lyrics/text_file.h"
#include "core/songs/audio_player.h"
#include "core/timing/even_distribution.h"

using namespace core;

// Gives each lyric row a time tag in column 0, overwriting what is there, once a song file and
// enough rows are present.
void TForm1::epEfTrBtn15Click() {
    if (!fileExists(ComboBox1->currentText().toStdString())) {
        dialogs_.showMessage(tr("请先打开一首歌曲!"));
        return;
    }
    LyricsGridModel* grid = StringGrid1->gridModel();
    // Row 0 holds no lyrics, so this asks for at least two lyric rows.
    if (grid->gridRowCount() < 3) {
        dialogs_.showMessage(tr("请先打开歌词文件!"));
        return;
    }
    epEfTrBtn2Click();
    const int32_t length = player_.length();
    const int lyricRows = grid->gridRowCount() - 1;
    const std::vector<std::string> tags = evenTimeTags(length, lyricRows);
    for (int row = 1; row <= lyricRows; ++row) {
        // Rows count from 1, tags from 0: row 1 takes tags[0].
        grid->setCell(0, row, tags[static_cast<std::size_t>(row - 1)]);
    }
}
