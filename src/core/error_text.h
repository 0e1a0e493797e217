#pragma once

#include <string>

namespace core {

// The message of the application's error box: a full stop is added unless the last
// character already sorts at or before "." (so "x." and "50%" stay, "Disk full" gains one).
std::string errorBoxText(const std::string& message);

// What the user is told of a failed system call's errno: "File not found" (also when a folder
// on the way is a file), "File access denied", "Disk full", otherwise the system's message.
std::string ioErrorMessage(int errorNumber);

}  // namespace core
