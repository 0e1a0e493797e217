#include "core/lyrics/lyrics_row_limit.h"

#include <algorithm>

#include "core/lyrics/io_error.h"

namespace core {

namespace {

// The memory opening a file may take, as a multiple of its size, and what any file may take.
constexpr std::size_t kMemoryPerFileByte = 20;
constexpr std::size_t kMemoryFloor = std::size_t{256} * 1024 * 1024;

// The file's bytes held while it is read and parsed, and their copies in the cells.
constexpr std::size_t kFileCopies = 4;

// A row in the document, in the undo history's step and in its baseline (three rows of five
// strings), with the parser's and the grid's share: measured at about 520 bytes.
constexpr std::size_t kMemoryPerRow = 640;

}  // namespace

std::size_t maxLyricRowsFor(std::size_t fileBytes) {
    const std::size_t budget = std::max(
        kMemoryFloor, std::min(fileBytes, kNoRowLimit / kMemoryPerFileByte) * kMemoryPerFileByte);
    const std::size_t forCells = std::min(fileBytes, budget / kFileCopies) * kFileCopies;
    return (budget - forCells) / kMemoryPerRow;
}

void throwTooManyLyricLines() {
    throw IoError(kTooManyLyricLinesMessage);
}

}  // namespace core
