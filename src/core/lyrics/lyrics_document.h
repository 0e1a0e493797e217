#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/lyrics/file_layout.h"
#include "core/lyrics/lrc_document.h"
#include "core/lyrics/lyrics_table.h"
#include "core/lyrics/text_encoding.h"

namespace core {

// A change of lyric lines, in grid rows (1 = the first lyric line), for views that must hear of
// it before and after.
struct LineChange {
    enum class Kind { Insert, Remove, Reset };
    Kind kind;
    int firstRow = 0;
    int lastRow = 0;
};

// Hears of every change of a document, so a view shows it without reading it back.
class DocumentObserver {
public:
    virtual ~DocumentObserver() = default;
    virtual void linesChanging(const LineChange& change) = 0;
    virtual void linesChanged(const LineChange& change) = 0;
    virtual void cellChanged(int column, int row) = 0;  // row 0 is the grid's header
    virtual void encodingChanged() = 0;
};

enum class SongField { Title, Artist, Album, Offset };

// The lyrics being edited: the rows as the grid numbers them (row 0 is the header, lyric line n
// is row n), the four song information values, the encoding of all these bytes, and the lines
// of the file it came from that the grid does not show.
class LyricsDocument {
public:
    void setObserver(DocumentObserver* observer) { observer_ = observer; }
    // Told after every change of the user's content (not of the header row's captions), so the
    // lyrics can be kept safe a little later.
    void setChangeListener(std::function<void()> listener) {
        changeListener_ = std::move(listener);
    }
    // Counts the changes of the user's content; equal numbers mean nothing changed between, so
    // what is worked out from the lines can be kept until it changes.
    uint64_t revision() const { return revision_; }

    int rowCount() const { return table_.rowCount(); }
    const std::string& cell(int column, int row) const { return table_.cell(column, row); }
    const LyricRow& row(int row) const { return table_.row(row); }
    const std::vector<LyricRow>& lines() const { return table_.lines(); }
    void setCell(int column, int row, std::string bytes);
    // Raising adds empty lines at the end, lowering discards lines from the end.
    void setRowCount(int count);
    // Inserts an empty line below `row` (0 = below the header), clamped to the rows there are.
    void insertLineAfter(int row);
    // False when `row` names no lyric line.
    bool deleteLine(int row);
    void replaceLines(std::vector<LyricRow> lines);

    const LrcHeader& songInfo() const { return songInfo_; }
    const std::string& songField(SongField field) const;
    void setSongField(SongField field, std::string bytes);
    void setSongInfo(LrcHeader info);

    TextEncoding encoding() const { return encoding_; }
    void setEncoding(TextEncoding encoding);

    // Kept lines move with the rows when lines are inserted or deleted.
    const FileLayout& layout() const { return layout_; }
    void setLayout(FileLayout layout);

private:
    void changed();
    std::string& songFieldBytes(SongField field);
    template <typename Change>
    void changeLines(const LineChange& change, Change&& apply);

    LyricsTable table_;
    LrcHeader songInfo_;
    TextEncoding encoding_ = TextEncoding::Utf8;
    FileLayout layout_;
    DocumentObserver* observer_ = nullptr;
    std::function<void()> changeListener_;
    uint64_t revision_ = 0;
};

}  // namespace core
