#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace core {

// One lyric line of the preview: the times of its tags in ms (none when the line has no such
// tag or it has been shown already), and the lyric text after the tags.
struct PreviewLine {
    std::array<std::optional<int32_t>, 4> tagSlots;  // not "slots": Qt defines that word
    std::string text;
};

// Grows with the file: every lyric line is previewed, however many there are.
using PreviewTable = std::vector<PreviewLine>;

}  // namespace core
