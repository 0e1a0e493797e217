#pragma once

#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>

#include "support/window_fixture.h"

// A folder of song files for the song list; the player is fake, so any bytes will do.
struct SongFiles {
    QTemporaryDir dir;
    QStringList paths;
    explicit SongFiles(int count);
};

// Open songs, answering the dialog with `paths`.
void openSongs(WindowFixture& w, const QStringList& paths);
// Opens the songs, plays the first and lets the start watch see it playing.
void startPlaying(WindowFixture& w, SongFiles& songs, int32_t length = 225000);
// Playing with the clock's last tick at `position`; the player's record starts afresh.
void playingAt(WindowFixture& w, SongFiles& songs, int32_t position);
// The player's commands as text ("load <path>", "start", "seek <ms>", ...).
QStringList commandsOf(const FakeAudioPlayer& player);
