#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/lyrics/lyrics_table.h"

namespace core {

// The time tag moved by `deltaMs`, written in its own form: as many minute and second digits
// (more when the time needs them), the same separator and number of fraction digits. A form
// too coarse to show the move gains the fraction digits it needs ("." where it had none). The
// time never goes below zero. Nothing when `tag` is no time tag.
std::optional<std::string> shiftedTimeTag(std::string_view tag, int32_t deltaMs);

// The time of the first time tag among the row's tag cells, if it has one.
std::optional<int32_t> firstTagMs(const LyricRow& row);

}  // namespace core
