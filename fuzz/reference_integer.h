#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

// The accepted integer syntax read independently of the program's own conversion, with strtoll
// doing the arithmetic: spaces, one optional sign, then decimal digits, or hexadecimal digits
// after "$", "x", "X", "0x" or "0X", and nothing else; the signed value must fit in 32 bits.
inline std::optional<std::int32_t> referenceInteger(std::string_view text) {
    const std::string s(text);
    std::size_t i = s.find_first_not_of(' ');
    if (i == std::string::npos) return std::nullopt;
    bool negative = false;
    if (s[i] == '+' || s[i] == '-') {
        negative = s[i] == '-';
        ++i;
    }
    int base = 10;
    if (s.compare(i, 2, "0x") == 0 || s.compare(i, 2, "0X") == 0) {
        base = 16;
        i += 2;
    } else if (i < s.size() && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
        base = 16;
        i += 1;
    }
    const std::string digits = s.substr(i);
    if (digits.empty()) return std::nullopt;
    for (const char c : digits) {
        const bool decimal = c >= '0' && c <= '9';
        const bool hexLetter = (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!decimal && !(base == 16 && hexLetter)) return std::nullopt;
    }
    errno = 0;
    const long long magnitude = std::strtoll(digits.c_str(), nullptr, base);
    if (errno == ERANGE) return std::nullopt;  // far beyond 32 bits either way
    const long long value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// The conversion error's message names the text; what() is a C string, so a text with a NUL
// byte shows up to that byte, as the error box shows it.
template <typename Error>
bool sameMessage(const Error& error, std::string_view text) {
    const std::string expected = "'" + std::string(text) + "' is not a valid integer value";
    return std::string_view(error.what()) == std::string_view(expected.c_str());
}
