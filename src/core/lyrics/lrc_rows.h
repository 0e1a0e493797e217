#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/lyrics/file_bytes.h"
#include "core/lyrics/lyrics_table.h"

namespace core {

// A lyric row's five cells as views: tag cells 0 to 3, text in column 4.
using LyricRowView = std::array<std::string_view, kGridColumns>;

// The lyric rows of an LRC file as the reader found them: one block of bytes (the file's own, so
// reading a file copies no line and allocates nothing per line) and, for each row, where its
// cells lie in it. The editable rows, one string per cell, are made only where they are needed.
class LrcRows {
public:
    LrcRows() = default;
    // Rows over `bytes`: add them with addRow, giving offsets into these bytes. Raises
    // std::length_error for 4 GiB or more, which no offset here could reach.
    explicit LrcRows(std::string bytes);
    // Rows over `size` bytes at `bytes`, taken over as they are.
    LrcRows(FileBytes bytes, std::size_t size);
    // Rows made in code, their cells copied.
    LrcRows(std::initializer_list<LyricRow> rows);
    LrcRows(const LrcRows& other);
    LrcRows& operator=(const LrcRows& other);
    LrcRows(LrcRows&&) noexcept = default;
    LrcRows& operator=(LrcRows&&) noexcept = default;
    ~LrcRows() = default;

    // The block the rows' offsets point into.
    std::string_view bytes() const {
        return buffer_ ? std::string_view(buffer_.get(), bufferSize_) : std::string_view(text_);
    }
    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    void reserve(std::size_t rows) { rows_.reserve(rows); }

    LyricRowView operator[](std::size_t i) const {
        const Cells& row = rows_[i];
        LyricRowView cells;
        const char* const data = bytes().data();
        std::uint32_t start = row.start;
        for (std::size_t c = 0; c < kGridColumns; ++c) {
            cells[c] = std::string_view(data + start, row.ends[c] - start);
            start = row.ends[c];
        }
        return cells;
    }

    // A row whose cells are the bytes from `start` up to each of `ends` in turn (the tags' ends,
    // then the text's); empty tag cells end where the one before them does.
    void addRow(std::size_t start, const std::array<std::size_t, kGridColumns>& ends) {
        // Made whole, then copied in: emplace_back() would zero the row before it is written.
        Cells row;
        row.start = static_cast<std::uint32_t>(start);
        for (std::size_t c = 0; c < kGridColumns; ++c) {
            row.ends[c] = static_cast<std::uint32_t>(ends[c]);
        }
        rows_.push_back(row);
    }
    // Appends the cells' bytes and a row over them, for documents made in code.
    void push_back(const LyricRow& row);

    // The same cells in the same rows, wherever the bytes lie.
    bool operator==(const LrcRows& other) const;

    // The rows as the editor holds them, one string per cell.
    std::vector<LyricRow> lyricRows() const;

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = LyricRowView;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = LyricRowView;

        Iterator() = default;
        Iterator(const LrcRows* rows, std::size_t at) : rows_(rows), at_(at) {}
        LyricRowView operator*() const { return (*rows_)[at_]; }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++at_;
            return before;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }

    private:
        const LrcRows* rows_ = nullptr;
        std::size_t at_ = 0;
    };
    using iterator = Iterator;
    using const_iterator = Iterator;
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, rows_.size()}; }

private:
    // Offsets into bytes_: 32 bits keep a row at 24 bytes; lyrics files are far smaller.
    struct Cells {
        std::uint32_t start;
        std::array<std::uint32_t, kGridColumns> ends;
    };

    // The bytes are either the file's, read into buffer_ (never zero-filled first), or text_.
    std::string text_;
    FileBytes buffer_;
    std::size_t bufferSize_ = 0;
    std::vector<Cells> rows_;
};

}  // namespace core
