#pragma once

#include <string>
#include <string_view>

namespace core {

// How a file name, which the system keeps as bytes in no particular encoding, is shown to the
// user, as UTF-8: well-formed UTF-8 as it is, each byte outside it as U+FFFD, and control
// characters (a newline in a name) as their visible symbols (U+2400 to U+2421), so one name
// stays one line. Only for showing: the name itself is always opened as its bytes.
std::string readableName(std::string_view name);

}  // namespace core
