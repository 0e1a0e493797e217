#include "core/timing/preview_tick.h"

#include <algorithm>

namespace core {

namespace {

// A line shows this much before its time, so that it is on screen when it is sung.
constexpr int64_t kLeadMs = 300;

bool isLaterInTable(const DueTag& a, const DueTag& b) {
    return a.line != b.line ? a.line > b.line : a.slot > b.slot;
}

// After a seek back the passage after the new position plays again: its tags, shown before,
// fall due again, those within the lead at once. The shown tags are the first in time order, so
// those to re-arm are the last of them, back to the first at or before the new position.
void rearmAfterSeekBack(PreviewState& state, int64_t rearmAfter) {
    while (state.shownCount > 0 && state.dueOrder[state.shownCount - 1].timeMs > rearmAfter) {
        const DueTag& tag = state.dueOrder[--state.shownCount];
        state.lines[tag.line].tagSlots[tag.slot] = tag.timeMs;
    }
}

}  // namespace

void prepareDueOrder(PreviewState& state) {
    state.dueOrder.clear();
    const std::size_t lineCount =
        std::min(static_cast<std::size_t>(std::max(state.count, 0)), state.lines.size());
    for (std::size_t i = 0; i < lineCount; ++i) {
        const PreviewLine& line = state.lines[i];
        for (std::size_t j = 0; j < line.tagSlots.size(); ++j) {
            if (!line.tagSlots[j]) continue;
            state.dueOrder.push_back(
                DueTag{*line.tagSlots[j], static_cast<uint32_t>(i), static_cast<uint32_t>(j)});
        }
    }
    // Stable: tags of one time keep their table order. Files of one tag a line are mostly in
    // time order already, and then need no sorting at all.
    const auto earlier = [](const DueTag& a, const DueTag& b) { return a.timeMs < b.timeMs; };
    if (!std::is_sorted(state.dueOrder.begin(), state.dueOrder.end(), earlier)) {
        std::stable_sort(state.dueOrder.begin(), state.dueOrder.end(), earlier);
    }
    state.shownCount = 0;
    state.lastTickMs.reset();
    state.dueOrderReady = true;
}

std::optional<std::string> previewTick(PreviewState& state, int32_t positionMs) {
    if (!state.dueOrderReady) prepareDueOrder(state);
    // A slot falls due when its time less the position and the offset is under the lead; the
    // slots shown so far are exactly those before some earlier position, so the due ones are
    // the next in time order.
    const int64_t heardAt = int64_t{positionMs} + state.offset;  // in the tags' time
    if (state.lastTickMs && positionMs < *state.lastTickMs) rearmAfterSeekBack(state, heardAt);
    state.lastTickMs = positionMs;
    const int64_t dueBefore = heardAt + kLeadMs;
    const DueTag* last = nullptr;
    while (state.shownCount < state.dueOrder.size() &&
           state.dueOrder[state.shownCount].timeMs < dueBefore) {
        const DueTag& tag = state.dueOrder[state.shownCount++];
        state.lines[tag.line].tagSlots[tag.slot].reset();
        if (last == nullptr || isLaterInTable(tag, *last)) last = &tag;
    }
    if (last == nullptr) return std::nullopt;
    state.shownLine = last->line;
    return state.lines[last->line].text;
}

std::optional<std::string> previewSeek(PreviewState& state, int32_t positionMs) {
    if (!state.dueOrderReady) prepareDueOrder(state);
    const int64_t heardAt = int64_t{positionMs} + state.offset;
    const auto firstToCome =
        std::upper_bound(state.dueOrder.begin(), state.dueOrder.end(), heardAt,
                         [](int64_t time, const DueTag& tag) { return time < tag.timeMs; });
    state.shownCount = static_cast<std::size_t>(firstToCome - state.dueOrder.begin());
    for (std::size_t i = 0; i < state.dueOrder.size(); ++i) {
        const DueTag& tag = state.dueOrder[i];
        auto& slot = state.lines[tag.line].tagSlots[tag.slot];
        if (i < state.shownCount) {
            slot.reset();
        } else {
            slot = tag.timeMs;
        }
    }
    state.lastTickMs = positionMs;
    state.shownLine.reset();
    if (state.shownCount == 0) return std::nullopt;
    // Among equal times the due order keeps table order, so the last one shown is the line.
    state.shownLine = state.dueOrder[state.shownCount - 1].line;
    return state.lines[*state.shownLine].text;
}

}  // namespace core
