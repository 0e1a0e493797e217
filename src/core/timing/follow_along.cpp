#include "core/timing/follow_along.h"

#include "core/lyrics/lrc_lines.h"
#include "core/timing/time_text.h"

namespace core {

std::optional<int32_t> firstTagMs(const LyricRow& row) {
    for (int column = 0; column < kTextColumn; ++column) {
        const std::string& cell = row[static_cast<std::size_t>(column)];
        if (isTimeTag(cell)) return timeTagMs(cell);
    }
    return std::nullopt;
}

std::optional<int> followAlongRow(const std::vector<LyricRow>& lines, int32_t positionMs) {
    std::optional<int> reached;
    int32_t reachedMs = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::optional<int32_t> time = firstTagMs(lines[i]);
        // A row of the time reached so far takes over: it comes later in the document.
        if (!time || *time > positionMs || (reached && *time < reachedMs)) continue;
        reached = static_cast<int>(i) + 1;
        reachedMs = *time;
    }
    return reached;
}

}  // namespace core
