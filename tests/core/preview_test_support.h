#pragma once

#include <array>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/timing/preview_table.h"

// The lines of an LRC file, each ending in CR LF as a saved file has them.
inline std::string crlfFile(std::initializer_list<std::string_view> lines) {
    std::string bytes;
    for (std::string_view line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

// Beside the type, so that argument-dependent lookup finds them.
namespace core {

inline bool operator==(const PreviewLine& a, const PreviewLine& b) {
    return a.tagSlots == b.tagSlots && a.text == b.text;
}

inline void PrintTo(const PreviewLine& line, std::ostream* out) {
    *out << "{";
    for (const std::optional<int32_t>& slot : line.tagSlots)
        *out << (slot ? std::to_string(*slot) : "-") << " ";
    *out << "text \"" << line.text << "\"}";
}

}  // namespace core
