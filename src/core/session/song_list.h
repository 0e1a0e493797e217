#pragma once

#include <string>
#include <vector>

namespace core {

// The songs the user opened and the song chosen among them. `text` is what the list's box
// shows, typed or picked; it names the song that Play plays. No entry is current after opening.
struct SongList {
    std::vector<std::string> entries;
    int current = -1;
    std::string text;

    int count() const { return static_cast<int>(entries.size()); }
    void pick(int index) {
        current = index;
        text = index >= 0 && index < count() ? entries[static_cast<std::size_t>(index)] : "";
    }
};

}  // namespace core
