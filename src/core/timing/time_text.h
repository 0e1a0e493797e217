#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// The current-time text of the clock, "mm:ss.zzz": minutes (at least two digits; they keep
// counting past 59, so an hour reads 60:00.000), two-digit seconds, three-digit milliseconds.
// A negative position is shown as 00:00.000: a player never plays before the start.
std::string currentTimeText(int32_t positionMs);

// The position of a current-time text in exactly the form currentTimeText writes; nothing for
// any other text, such as one the user typed into the clock.
std::optional<int32_t> currentTimeMs(std::string_view text);

// The song-length label, "mm:ss": the length rounded to whole seconds, an exact half to the even
// neighbour (2500 ms -> 00:02, 3500 ms -> 00:04); minutes keep counting (100:00). A negative
// length reads 00:00.
std::string lengthLabelText(int32_t lengthMs);

// The TimeTag of a time: "[" minutes (at least two digits) ":" seconds "." hundredths "]",
// the hundredths rounded down. A negative time is written as [00:00.00].
std::string timeTagText(int64_t timeMs);

// The time in ms of a time tag as timeTagWidth accepts it ("[0:10.00]", "[00:05.123]",
// "[00:15]", "[00:15:50]"), or of a word tag ("<00:05.12>"): minutes, seconds and a fraction
// whose 1, 2 or 3 digits are tenths, hundredths or milliseconds. Minutes and seconds are not
// limited: "[00:75]" is 75 s.
int32_t timeTagMs(std::string_view tag);

// How finely new tags are written: hundredths ([mm:ss.xx], the usual form) or milliseconds
// ([mm:ss.xxx]).
enum class TagPrecision { Hundredths, Milliseconds };

// The number of fraction digits a precision writes: 2 or 3.
int fractionDigitsOf(TagPrecision precision);

// The tag a stamp writes for a time: minutes (at least two digits), two-digit seconds and the
// precision's fraction, rounded to the nearest hundredth (an exact half up) or exact to the
// millisecond. A negative time is written as zero.
std::string stampTagText(int64_t timeMs, TagPrecision precision);

}  // namespace core
