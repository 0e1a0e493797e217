#include "timing/preview_tick.h"

#include <algorithm>

#include "timing/integer_text.h"

namespace {

// A line shows this much before its time, so that it is on screen when it is sung.
constexpr int64_t kLeadMs = 300;

}  // namespace

std::optional<std::string> previewTick(PreviewState& state, int32_t positionMs) {
    const std::string* caption = nullptr;
    const std::size_t lineCount =
        std::min(static_cast<std::size_t>(std::max(state.count, 0)), state.lines.size());
    for (std::size_t i = 0; i < lineCount; ++i) {
        PreviewLine& line = state.lines[i];
        for (std::string& slot : line.tagSlots) {
            if (slot.empty()) continue;
            const int64_t untilDue = int64_t{parseInteger(slot)} - positionMs - state.offset;
            if (untilDue < kLeadMs) {
                caption = &line.text;
                slot.clear();
            }
        }
    }
    if (caption == nullptr) return std::nullopt;
    return *caption;
}
