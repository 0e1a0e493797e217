/*
 * Brings a window to a known playing state by calling the form's handlers directly; playingAt
 * builds on startPlaying, which builds on openSongs.
 */
#include "support/transport_steps.h"

#include <QFile>

using namespace core;

SongFiles::SongFiles(int count) {
    for (int i = 1; i <= count; ++i) {
        const QString path = dir.filePath(QStringLiteral("song%1.mp3").arg(i));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) file.write("ID3");
        paths << path;
    }
}

void openSongs(WindowFixture& w, const QStringList& paths) {
    // Queued before the click, because a dialog that finds the queue empty returns no choice.
    w.dialogs.openAnswers.push_back(OpenChoice{paths, 1});
    w.form->epEfTrBtn1Click();
}

void startPlaying(WindowFixture& w, SongFiles& songs, int32_t length) {
    openSongs(w, songs.paths);
    w.form->epEfTrBtn2Click();
    // The fake does not change state on start, so the test sets it before the timer handler runs.
    w.player.setPlayState(PlayState::Playing);
    w.player.setLength(length);
    w.form->Timer4Timer();
}

void playingAt(WindowFixture& w, SongFiles& songs, int32_t position) {
    startPlaying(w, songs);
    w.player.setPosition(position);
    w.form->Timer1Timer();
    // Cleared last, so that the setup's own calls stay out of the record.
    w.player.clearCalls();
}

QStringList commandsOf(const FakeAudioPlayer& player) {
    QStringList out;
    for (const std::string& command : player.commandLog()) out << QString::fromStdString(command);
    return out;
}
