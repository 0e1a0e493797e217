/*
 * Turns messages and errno values into the wording shown to the user.
 */
#include "core/error_text.h"

#include <cerrno>
#include <cstring>

namespace core {

std::string errorBoxText(const std::string& message) {
    // Compared as unsigned because, where char is signed, a last byte above 0x7F would be negative
    // and lose its full stop.
    if (!message.empty() && static_cast<unsigned char>(message.back()) <= '.') return message;
    return message + ".";
}

std::string ioErrorMessage(int errorNumber) {
    switch (errorNumber) {
        case ENOENT:
        case ENOTDIR:
            return "File not found";
        case EACCES:
        case EPERM:
            return "File access denied";
        case ENOSPC:
            return "Disk full";
        default:
            return std::strerror(errorNumber);
    }
}

}  // namespace core
