/*
 * Tells a file's line-end style from its bytes and shifts the kept lines' row counts as rows,
 * numbered from 1, come and go.
 */
#include "core/lyrics/file_layout.h"

#include <algorithm>

namespace core {

std::string_view lineEndBytes(LineEnd lineEnd) {
    switch (lineEnd) {
        case LineEnd::Lf:
            return "\n";
        case LineEnd::Cr:
            return "\r";
        case LineEnd::CrLf:
            break;
    }
    return "\r\n";
}

LineEnd lineEndOf(std::string_view data) {
    const std::size_t end = data.find_first_of("\r\n");
    if (end == std::string_view::npos) return LineEnd::CrLf;
    if (data[end] == '\n') return LineEnd::Lf;
    // The size test comes first: a CR as the very last byte has no byte after it.
    return end + 1 < data.size() && data[end + 1] == '\n' ? LineEnd::CrLf : LineEnd::Cr;
}

void keepPlacesAfterInsert(FileLayout& layout, int row) {
    for (KeptLine& line : layout.lines) {
        if (line.rowsBefore > row) ++line.rowsBefore;
    }
}

void keepPlacesAfterDelete(FileLayout& layout, int row) {
    for (KeptLine& line : layout.lines) {
        // Deleting row 3 turns 3 into 2 and leaves 2; a row of 0 would make counts negative.
        if (line.rowsBefore >= row) --line.rowsBefore;
    }
}

void keepPlacesWithin(FileLayout& layout, int lineCount) {
    for (KeptLine& line : layout.lines) line.rowsBefore = std::min(line.rowsBefore, lineCount);
}

}  // namespace core
