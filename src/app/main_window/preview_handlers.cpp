// The lyric preview: its load when a song plays, and its tick.
#include <QComboBox>
#include <QLabel>
#include <QTimer>
#include <QToolBar>

#include "app/main_window/main_window.h"
#include "core/lyrics/lrc_file_name.h"
#include "core/lyrics/lyrics_file.h"
#include "core/lyrics/text_file.h"
#include "core/songs/audio_player.h"
#include "core/timing/preview_loader.h"
#include "core/timing/preview_tick.h"

using namespace core;

// Finds the lyrics file named after the song in ComboBox1 and shows its captions while Timer2
// runs. LoadPreview fills Preview and previewEncoding_ before it starts Timer2, because each tick
// reads both. Without a lyrics file it hides the bar and stops the timer.
void TForm1::LoadPreview() {
    const std::string lyricsPath = lrcFileNameFor(ComboBox1->currentText().toStdString());
    if (!fileExists(lyricsPath)) {
        ToolBar4->hide();
        Timer2->stop();
        return;
    }
    ToolBar4->show();
    const std::string bytes = readLyricsFile(lyricsPath);
    previewEncoding_ = detectEncoding(bytes);
    loadPreview(bytes, Preview);
    Timer2->start();
}

void TForm1::Timer2Timer() {
    // An empty optional leaves the label alone, so the last caption stays.
    const std::optional<std::string> caption = previewTick(Preview, player_.position());
    if (caption) Label1->setText(decodeText(*caption, previewEncoding_));
}
