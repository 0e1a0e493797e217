// The module's exported entry point; everything else in it stays hidden.
#include "tags/song_tags_module.h"

#include "tags/taglib_song_tags.h"

extern "C" __attribute__((visibility("default"))) core::SongTags* tunemark_make_song_tags() {
    return new tags::TagLibSongTags;
}
