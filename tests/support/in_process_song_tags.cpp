// Window tests read and write real songs' tags with the tags linked into the test program:
// their programs are not laid out beside the module as the application is. Set before main(),
// so before any window is made.
#include <memory>

#include "app/song_tags_loader.h"
#include "tags/taglib_song_tags.h"

namespace {

const bool kInProcessTags = [] {
    setSongTagsSource([] { return std::make_unique<tags::TagLibSongTags>(); });
    return true;
}();

}  // namespace
