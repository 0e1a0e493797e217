#pragma once

#include <stdexcept>
#include <string>

namespace core {

// A file operation failed; the message is what the error box shows.
class IoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace core
