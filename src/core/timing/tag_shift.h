#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/timing/time_text.h"

namespace core {

// The time tag moved by `deltaMs`, written in its own form: as many minute and second digits
// (more when the time needs them), the same separator and number of fraction digits. A form
// too coarse to show as much of the move as `precision` can takes the precision's fraction
// digits ("." where it had none). A time the form cannot show exactly is rounded to the nearest
// it can. The time never goes below zero. Nothing when `tag` is no time tag.
// A word tag ("<mm:ss.xx>") moves the same way, keeping its angle brackets.
std::optional<std::string> shiftedTimeTag(std::string_view tag, int32_t deltaMs,
                                          TagPrecision precision = TagPrecision::Hundredths);

// A lyric text with every word tag, the closing one included, moved as shiftedTimeTag moves
// it; the rest of its bytes unchanged. Nothing when the text has no word times.
std::optional<std::string> shiftedWordTimes(std::string_view text, int32_t deltaMs,
                                            TagPrecision precision = TagPrecision::Hundredths);

}  // namespace core
