/*
 * Maps each session notice to one translated sentence and hands it to the dialogs; SongNotPlayable
 * goes to the error dialog, the others to the plain message.
 */
#include "app/main_window/window_notices.h"

#include <QCoreApplication>

#include "app/app_dialogs.h"

using core::Notice;

namespace {

// The context has to equal the one in the QT_TRANSLATE_NOOP marks below, which only tag the
// literals for extraction. Without a matching translation Qt returns the source text.
QString text(const char* source) {
    return QCoreApplication::translate("TForm1", source);
}

}  // namespace

void WindowNotices::show(Notice notice) {
    // Calling an empty std::function would throw, so a board made without one skips this step.
    if (beforeShowing_) beforeShowing_();
    switch (notice) {
        case Notice::SongMissing:
            dialogs_.showMessage(text(QT_TRANSLATE_NOOP("TForm1", "文件不存在!")));
            return;
        case Notice::SongNotPlayable:
            dialogs_.showErrorDialog(
                text(QT_TRANSLATE_NOOP("TForm1", "不支持的文件格式或其他程序占用音频设备!")));
            return;
        case Notice::OpenSongFirst:
            dialogs_.showMessage(text(QT_TRANSLATE_NOOP("TForm1", "请先打开一首歌曲!")));
            return;
        case Notice::OpenLyricsFirst:
            dialogs_.showMessage(text(QT_TRANSLATE_NOOP("TForm1", "请先打开歌词文件!")));
            return;
        case Notice::NoLyricsInSong:
            dialogs_.showMessage(text(QT_TRANSLATE_NOOP("TForm1", "歌曲内没有歌词!")));
            return;
        case Notice::LyricsSavedInSong:
            dialogs_.showMessage(text(QT_TRANSLATE_NOOP("TForm1", "歌词已保存到歌曲中。")));
            return;
    }
}
