#pragma once

#include <string>

namespace core {

// The message of the application's error box: a full stop is added unless the last
// character already sorts at or before "." (so "x." and "50%" stay, "Disk full" gains one).
std::string errorBoxText(const std::string& message);

}  // namespace core
