#pragma once

#include <string>
#include <vector>

namespace core {

// Files handed to the application from outside (its command line, a drop on its window),
// sorted the way the window opens them.
struct GivenFiles {
    std::vector<std::string> songs;   // audio files, by content, in the order given
    std::string lyrics;               // the one lyrics file (.lrc or .txt), empty for none
    std::vector<std::string> errors;  // a message for each file that is neither, its name readable
};

// A name that ends in ".lrc" or ".txt", in any case, names a lyrics file; everything else is
// judged by its content. A second lyrics file is refused rather than silently ignored.
GivenFiles sortGivenFiles(const std::vector<std::string>& paths);

}  // namespace core
