#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/timing/preview_state.h"

namespace core {

// One tick of the preview at play position p (ms): every filled slot whose time, less p and the
// offset, is under 300 ms falls due, is emptied and makes its line's text the caption; the last
// due slot in table order wins. Returns nullopt when nothing fell due (the caption stays).
// A tick costs the same whatever the number of lines: it looks only at the slots that fall due.
std::optional<std::string> previewTick(PreviewState& state, int32_t positionMs);

// Puts the table's filled slots (of lines 1..count) in the order the tick meets them.
void prepareDueOrder(PreviewState& state);

}  // namespace core
