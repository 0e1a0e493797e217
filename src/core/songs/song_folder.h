#pragma once

#include <string>
#include <string_view>

namespace core {

// The folder of a song's path without its trailing "/"; the root folder keeps its "/", and a
// bare file name has no folder.
std::string songFolderOf(std::string_view songPath);

// `path` as a full path: a relative one is taken from the working folder. The bytes stay as
// given; a working folder that cannot be read leaves the path as it is.
std::string absolutePathOf(std::string path);

}  // namespace core
