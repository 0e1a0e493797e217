#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// The time tag moved by `deltaMs`, written in its own form: as many minute and second digits
// (more when the time needs them), the same separator and number of fraction digits. A form
// too coarse to show the move gains the fraction digits it needs ("." where it had none). The
// time never goes below zero. Nothing when `tag` is no time tag.
std::optional<std::string> shiftedTimeTag(std::string_view tag, int32_t deltaMs);

}  // namespace core
