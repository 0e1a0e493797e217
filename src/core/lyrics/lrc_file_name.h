#pragma once

#include <string>
#include <string_view>

namespace core {

// The LRC file that belongs to a song: the song's path with its extension replaced by ".lrc".
// The extension starts at the last "." that comes after every "/", "\" and ":"; a path
// without one gets ".lrc" appended, and an empty path gives ".lrc". Save proposes this name
// and the preview looks for it.
std::string lrcFileNameFor(std::string_view songPath);

}  // namespace core
