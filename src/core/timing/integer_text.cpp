/*
 * Turns text into a signed 32-bit integer in one left-to-right pass over blanks, sign, base prefix
 * and digits. Every rejection throws the same error quoting the whole input, so a caller gets a
 * complete value or none.
 */
#include "core/timing/integer_text.h"

#include <string>

namespace core {

namespace {

[[noreturn]] void throwNotAnInteger(std::string_view text) {
    throw ConversionError("'" + std::string(text) + "' is not a valid integer value");
}

// Gives -1 for a byte that is no digit in this base; letters count only in base 16.
int digitValue(char c, int base) {
    int value = base;  // anything not below base means "no digit"
    if (c >= '0' && c <= '9') {
        value = c - '0';
    } else if (base == 16 && c >= 'a' && c <= 'f') {
        value = c - 'a' + 10;
    } else if (base == 16 && c >= 'A' && c <= 'F') {
        value = c - 'A' + 10;
    }
    return value < base ? value : -1;
}

}  // namespace

int32_t parseInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;

    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    int base = 10;
    const std::string_view rest = text.substr(i);
    if (rest.starts_with("0x") || rest.starts_with("0X")) {
        base = 16;
        i += 2;
    } else if (!rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X')) {
        base = 16;
        i += 1;
    }

    // The magnitude may reach 2^31 only for a negative number; stop before it can grow further.
    const int64_t limit = negative ? int64_t{1} << 31 : (int64_t{1} << 31) - 1;
    int64_t magnitude = 0;
    const std::size_t firstDigit = i;
    for (; i < text.size(); ++i) {
        const int digit = digitValue(text[i], base);
        if (digit < 0) throwNotAnInteger(text);
        // The magnitude is at most 2^31 before this step, so 64 bits hold the product and the
        // check below sees the true value.
        magnitude = magnitude * base + digit;
        if (magnitude > limit) throwNotAnInteger(text);
    }
    // Rejects "", "-" and "$", which end before any digit.
    if (i == firstDigit) throwNotAnInteger(text);

    // Negated in 64 bits, because 2147483648 fits int32_t only once it is negative.
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace core
