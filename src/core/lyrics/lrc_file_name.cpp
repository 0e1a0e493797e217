#include "core/lyrics/lrc_file_name.h"

namespace core {

std::string lrcFileNameFor(std::string_view songPath) {
    // "/" counts as a folder separator too, so a dot in a folder name is never taken for the
    // extension's.
    const std::size_t last = songPath.find_last_of(".\\/:");
    if (last != std::string_view::npos && songPath[last] == '.')
        songPath = songPath.substr(0, last);
    std::string name(songPath);
    name += ".lrc";
    return name;
}

}  // namespace core
