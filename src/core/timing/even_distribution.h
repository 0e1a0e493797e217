#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/timing/time_text.h"

namespace core {

// The first rough timing of n lyric rows: row r (1..n) gets the TimeTag of r * length / n, the
// running sum kept as a double and rounded to whole ms (an exact half to the even neighbour),
// so the last row gets the full length. A negative length (a player in trouble) is taken as 0,
// giving every row [00:00.00]. Returns one tag per row, none when rowCount < 1. In milliseconds
// the tags are written [mm:ss.xxx] with the whole ms.
std::vector<std::string> evenTimeTags(int32_t lengthMs, int rowCount,
                                      TagPrecision precision = TagPrecision::Hundredths);

}  // namespace core
