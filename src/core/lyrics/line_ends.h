#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace core::line_ends {

// The search behind LineSplitter: the line ends of the data, a stretch of it at a time, so the
// splitter hands out lines from a short list instead of testing bytes (or bits) for each line.
//
// A line end is marked at one byte: an LF, or a CR that no LF follows. A CR LF is thus marked at
// its LF, and the line before it ends one byte earlier: a CR right before a marked LF is never
// a line end of its own.

// How many bytes one call looks at: a multiple of the 64-byte blocks the search reads, enough
// lines to spread a call's cost, and few enough that they are still in the cache when used.
inline constexpr std::size_t kStretch = 1024;
// Room a caller gives for the offsets of one stretch: the search writes a few past the last one.
inline constexpr std::size_t kRoom = kStretch + 4;

inline constexpr std::size_t kNoEndOfFile = std::string_view::npos;

struct Found {
    std::size_t count = 0;                 // offsets written
    std::size_t endOfFile = kNoEndOfFile;  // where a 0x1A ends the data, when one is in the stretch
};

// Writes the offsets from `from` of the line ends in the stretch of data at `from` (a multiple
// of 64), in order, into `ends`. A 0x1A ends the data: no line end at or after it is written,
// and the search stops there. The byte after the stretch is looked at to tell a CR LF.
Found find(std::string_view data, std::size_t from, std::uint32_t* ends);

// The same search in the form for processors without AVX2, which find() uses on them; here so
// that tests can hold the two forms against each other.
Found findWithoutAvx2(std::string_view data, std::size_t from, std::uint32_t* ends);

}  // namespace core::line_ends
