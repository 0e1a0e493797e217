#include "core/lyrics/lrc_rows.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace core {

namespace {

void checkOffsets(const std::string& bytes) {
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("lyric rows over 4 GiB");
    }
}

}  // namespace

LrcRows::LrcRows(std::string bytes) : bytes_(std::move(bytes)) {
    checkOffsets(bytes_);
}

LrcRows::LrcRows(std::initializer_list<LyricRow> rows) {
    for (const LyricRow& row : rows) push_back(row);
}

bool LrcRows::operator==(const LrcRows& other) const {
    return std::equal(begin(), end(), other.begin(), other.end());
}

void LrcRows::push_back(const LyricRow& row) {
    const std::size_t start = bytes_.size();
    std::array<std::size_t, kGridColumns> ends{};
    for (std::size_t c = 0; c < kGridColumns; ++c) {
        bytes_ += row[c];
        ends[c] = bytes_.size();
    }
    checkOffsets(bytes_);
    addRow(start, ends);
}

std::vector<LyricRow> LrcRows::lyricRows() const {
    std::vector<LyricRow> rows;
    rows.reserve(rows_.size());
    for (const LyricRowView cells : *this) {
        // Built whole and moved in: a default row would be zero-filled first, which costs
        // more than the copying here.
        rows.push_back(LyricRow{std::string(cells[0]), std::string(cells[1]), std::string(cells[2]),
                                std::string(cells[3]), std::string(cells[4])});
    }
    return rows;
}

}  // namespace core
