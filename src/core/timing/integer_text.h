#pragma once

#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace core {

// A text that should hold a whole number does not; the message is what the error box shows.
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a signed 32-bit integer written as: leading spaces (0x20 only), at most one "+" or "-",
// then decimal digits, or hexadecimal digits after "$", "x", "X", "0x" or "0X". Nothing may
// follow the digits. The sign applies to hexadecimal numbers too, and the signed result must fit
// in 32 bits, so "-0x80000000" is accepted while "0xFFFFFFFF" is not (no wrap-around to -1).
// Throws ConversionError "'<text>' is not a valid integer value" for anything else.
int32_t parseInteger(std::string_view text);

}  // namespace core
