#pragma once

#include <string>
#include <vector>

#include "core/lyrics/file_layout.h"
#include "core/lyrics/lrc_rows.h"

namespace core {

// A lyrics document as an LRC file holds it: the four song information values and the lyric
// rows (tag cells 0 to 3, text in column 4). All values are bytes, never converted.
struct LrcHeader {
    std::string title;
    std::string artist;
    std::string album;
    std::string offset;
    bool operator==(const LrcHeader&) const = default;
};

struct LrcDocument {
    LrcHeader header;
    LrcRows rows;
    FileLayout layout{};  // the file's other lines and its line ends
};

}  // namespace core
