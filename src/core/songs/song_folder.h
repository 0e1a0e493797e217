#pragma once

#include <string>
#include <string_view>

namespace core {

// The folder of a song's path without its trailing "/"; the root folder keeps its "/", and a
// bare file name has no folder.
std::string songFolderOf(std::string_view songPath);

}  // namespace core
