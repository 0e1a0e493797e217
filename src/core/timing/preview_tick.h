#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/timing/preview_state.h"

namespace core {

// One tick of the preview at play position p (ms): every filled slot whose time, less p and the
// offset, is under 300 ms falls due, is emptied and makes its line's text the caption; the last
// due slot in table order wins. Returns nullopt when nothing fell due (the caption stays).
// A position below the previous tick's is a seek back: the slots shown since the load whose
// time, less the offset, is after the new position are filled again, so the replayed passage
// shows its lines again (those within 300 ms at this very tick).
// A tick costs the same whatever the number of lines: it looks only at the slots that fall due.
std::optional<std::string> previewTick(PreviewState& state, int32_t positionMs);

// After a seek to position p (ms): the tags whose time, less the offset, is at or before p count
// as shown and every later one falls due again. Returns the text of the line whose time came
// last (the last in table order among equal times), or nullopt when none has come yet.
std::optional<std::string> previewSeek(PreviewState& state, int32_t positionMs);

// Puts the table's filled slots (of lines 1..count) in the order the tick meets them.
void prepareDueOrder(PreviewState& state);

}  // namespace core
