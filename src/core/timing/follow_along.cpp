#include "core/timing/follow_along.h"

#include <algorithm>
#include <limits>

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

void FollowAlongIndex::rebuild(const std::vector<LyricRow>& lines) {
    timedRows_.clear();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (const std::optional<int32_t> time = firstTagMs(lines[i]))
            timedRows_.emplace_back(*time, static_cast<int>(i) + 1);
    }
    // Rows mostly come in time order already, which the sort is quick at.
    std::sort(timedRows_.begin(), timedRows_.end());
}

std::optional<int> FollowAlongIndex::rowAt(int32_t positionMs) const {
    // The first entry past the position; the one before it has the latest time reached and, of
    // that time, the highest row.
    const auto after = std::upper_bound(timedRows_.begin(), timedRows_.end(),
                                        std::pair{positionMs, std::numeric_limits<int>::max()});
    if (after == timedRows_.begin()) return std::nullopt;
    return std::prev(after)->second;
}

}  // namespace core
