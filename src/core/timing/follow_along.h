#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/lyrics/lyrics_table.h"

namespace core {

// The time of a lyric row's first tag: the first of its tag cells (columns 0 to 3) that holds a
// whole time tag; empty and other cells are passed over. nullopt when no cell holds one.
std::optional<int32_t> firstTagMs(const LyricRow& row);

// The row the song has reached, in grid numbering (lyric line n is row n): among the rows whose
// first tag is at or before `positionMs`, the one with the latest first tag; of rows with the
// same time, the last in the document, since that is the line reached last in reading order.
// nullopt when no row's time has come. A plain scan: the lines are read once, nothing is
// cached, so an edit shows at the next call.
std::optional<int> followAlongRow(const std::vector<LyricRow>& lines, int32_t positionMs);

}  // namespace core
