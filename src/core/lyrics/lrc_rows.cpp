/*
 * Keeps lyric rows as 32-bit offsets into one block of bytes, held either in a buffer taken over
 * from a file read or in a growable string. Appending a row to buffer-backed rows first moves the
 * block into the string. Copies are string-backed too, and both keep the offsets already recorded
 * valid, because each byte stays at its position in the block.
 */
#include "core/lyrics/lrc_rows.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace core {

namespace {

void checkOffsets(std::string_view bytes) {
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("lyric rows over 4 GiB");
    }
}

}  // namespace

LrcRows::LrcRows(std::string bytes) : text_(std::move(bytes)) {
    checkOffsets(text_);
}

LrcRows::LrcRows(FileBytes bytes, std::size_t size) : buffer_(std::move(bytes)), bufferSize_(size) {
    checkOffsets(this->bytes());
}

LrcRows::LrcRows(const LrcRows& other) : text_(other.bytes()), rows_(other.rows_) {}

LrcRows& LrcRows::operator=(const LrcRows& other) {
    if (this != &other) {
        // The buffer is dropped after this, since bytes() prefers it to text_ and would go on
        // showing the old block.
        text_ = other.bytes();
        buffer_.reset();
        bufferSize_ = 0;
        rows_ = other.rows_;
    }
    return *this;
}

LrcRows::LrcRows(std::initializer_list<LyricRow> rows) {
    for (const LyricRow& row : rows) push_back(row);
}

bool LrcRows::operator==(const LrcRows& other) const {
    return std::equal(begin(), end(), other.begin(), other.end());
}

void LrcRows::push_back(const LyricRow& row) {
    if (buffer_) {
        // Rows added to a file's rows: the file's bytes move into the growable string.
        text_.assign(buffer_.get(), bufferSize_);
        buffer_.reset();
        bufferSize_ = 0;
    }
    const std::size_t start = text_.size();
    // Cells "[00:01]", "", "", "", "Hi" appended at offset 10 give the ends 17, 17, 17, 17, 19.
    std::array<std::size_t, kGridColumns> ends{};
    for (std::size_t c = 0; c < kGridColumns; ++c) {
        text_ += row[c];
        ends[c] = text_.size();
    }
    // Must come before addRow, which narrows the offsets to 32 bits without a check.
    checkOffsets(text_);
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
