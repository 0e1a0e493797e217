#pragma once

#include "core/songs/song_tags.h"

// The song tags are also built as a module that the application loads when it first reads or
// writes a song's tags, so TagLib is not loaded before the window shows. The module exports
// one function by this name; it returns new tags that the caller owns.
inline constexpr char kMakeSongTagsSymbol[] = "tunemark_make_song_tags";
using MakeSongTagsFunction = core::SongTags* (*)();
