#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "core/lyrics/lyrics_table.h"

namespace core {

// The time of a lyric row's first tag: the first of its tag cells (columns 0 to 3) that holds a
// whole time tag; empty and other cells are passed over. nullopt when no cell holds one.
std::optional<int32_t> firstTagMs(const LyricRow& row);

// The rows' first tags in time order, so that the clock finds the row the song has reached at
// each tick without reading the document: building reads every line once (after each change of
// the document), a look-up costs a binary search whatever the document's size.
class FollowAlongIndex {
public:
    void rebuild(const std::vector<LyricRow>& lines);

    // The row the song has reached, in grid numbering (lyric line n is row n): among the rows
    // whose first tag is at or before `positionMs`, the one with the latest first tag; of rows
    // with the same time, the last in the document, since that is the line reached last in
    // reading order. nullopt when no row's time has come.
    std::optional<int> rowAt(int32_t positionMs) const;

private:
    std::vector<std::pair<int32_t, int>> timedRows_;  // (first tag, row), ascending
};

}  // namespace core
