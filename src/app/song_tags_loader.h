#pragma once

#include <memory>
#include <string>

#include "core/songs/deferred_song_tags.h"

// Loads the song tags module and makes tags from it. Throws IoError, with the loader's reason,
// when the module is missing or broken, so the failure reaches the user as any other failure
// to read or write a song does.
std::unique_ptr<core::SongTags> loadSongTags(const std::string& modulePath);

// The tags of the running program's own module; what the application uses.
std::unique_ptr<core::SongTags> loadInstalledSongTags();

// Where the main window gets its song tags from: the installed module, unless a program that
// links the tags in (a test) names another source before the window is made.
core::DeferredSongTags::Factory songTagsSource();
void setSongTagsSource(core::DeferredSongTags::Factory source);
