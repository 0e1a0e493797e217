#include "core/songs/song_folder.h"

namespace core {

std::string songFolderOf(std::string_view songPath) {
    const std::size_t slash = songPath.rfind('/');
    if (slash == std::string_view::npos) return {};
    if (slash == 0) return "/";
    return std::string(songPath.substr(0, slash));
}

}  // namespace core
