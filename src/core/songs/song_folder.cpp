/*
 * Splits and joins paths as plain text; only the working folder is asked of the system.
 */
#include "core/songs/song_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace core {

std::string songFolderOf(std::string_view songPath) {
    const std::size_t slash = songPath.rfind('/');
    if (slash == std::string_view::npos) return {};
    if (slash == 0) return "/";
    return std::string(songPath.substr(0, slash));
}

std::string absolutePathOf(std::string path) {
    if (path.empty() || path.front() == '/') return path;
    const std::unique_ptr<char, decltype(&std::free)> folder(::getcwd(nullptr, 0), &std::free);
    if (!folder) return path;
    while (path.starts_with("./")) path.erase(0, 2);
    std::string full(folder.get());
    // The root folder already ends in a slash: "/" and "a.mp3" give "/a.mp3", while "/music" gives
    // "/music/a.mp3".
    if (full.back() != '/') full += '/';
    return full + path;
}

}  // namespace core
