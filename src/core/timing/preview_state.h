#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/timing/preview_table.h"

namespace core {

// A filled tag slot of the table: line `line` (an index into the lines), slot `slot`, falling due
// at `timeMs`.
struct DueTag {
    int32_t timeMs;
    uint32_t line;
    uint32_t slot;
};

// What the preview load leaves for the tick. Owned by the caller, so that a load stopped by a
// conversion error leaves exactly what it had stored up to the failing value.
struct PreviewState {
    PreviewTable lines;  // lines 1..count of the file are lines[0..count-1]
    int32_t count = 0;
    int32_t offset = 0;  // ms; a positive offset shows lines earlier
    // The table's filled slots by time (table order among equal times) and how many of them
    // have been shown: a tick looks only at the tags that fall due, not at every line. Made by
    // the load, or by the first tick after a load that stopped on an error.
    std::vector<DueTag> dueOrder = {};
    std::size_t shownCount = 0;
    bool dueOrderReady = false;
    // The position of the last tick since the due order was made: a position below it is a
    // seek back, after which the tags after the new position fall due again.
    std::optional<int32_t> lastTickMs = std::nullopt;
    // The line whose text the last tick or seek gave the banner (an index into the lines), so
    // that the banner can colour its sung words; none after a load until a line is shown.
    std::optional<std::size_t> shownLine = std::nullopt;
};

}  // namespace core
