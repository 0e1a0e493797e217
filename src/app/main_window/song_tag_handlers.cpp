// The grid menu's commands for the song's own tags.
#include <QAction>
#include <QMenu>

#include "app/grid/lyrics_grid.h"
#include "app/main_window/main_window.h"

// Adds three commands to the grid menu that run the session's song tag operations. Each action
// reaches its handler through guarded, and each handler makes its ShowAfter before it calls the
// session.
void TForm1::createSongTagCommands() {
    gridMenu_->addSeparator();
    const auto add = [this](const char* text, void (TForm1::*handler)()) {
        auto* action = new QAction(tr(text), StringGrid1);
        connect(action, &QAction::triggered, this, guarded(handler));
        gridMenu_->addAction(action);
    };
    add(QT_TR_NOOP("从歌曲标签填写"), &TForm1::fillSongInfoFromTags);
    add(QT_TR_NOOP("打开歌曲内的歌词"), &TForm1::openLyricsFromSong);
    add(QT_TR_NOOP("保存到歌曲"), &TForm1::saveLyricsToSong);
}

void TForm1::fillSongInfoFromTags() {
    const ShowAfter show{*this};
    session_.fillSongInfoFromTags();
}

void TForm1::openLyricsFromSong() {
    // Opening replaces the lyrics, so this comes first: after Cancel or a failed save it returns
    // false and the session is left as it was.
    if (!settleUnsavedChanges()) return;
    const ShowAfter show{*this};
    moveCurrentCell(session_.openLyricsFromSong(currentCell()));
}

void TForm1::saveLyricsToSong() {
    const ShowAfter show{*this};
    session_.saveLyricsToSong();
}
