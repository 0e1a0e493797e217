/*
 * Applies edits to the lyrics and reports each one in a fixed order: the data changes, the
 * observer hears of it, then changed() raises the revision and calls the listener. Edits that add,
 * remove or replace lines go through changeLines, which also warns the observer beforehand.
 * Inserting and deleting adjust the layout's kept places inside that same step, so the observer's
 * second call finds table and layout in agreement.
 */
#include "core/lyrics/lyrics_document.h"

#include <algorithm>

namespace core {

void LyricsDocument::changed() {
    ++revision_;
    if (changeListener_) changeListener_();
}

template <typename Change>
void LyricsDocument::changeLines(const LineChange& change, Change&& apply) {
    if (observer_ != nullptr) observer_->linesChanging(change);
    apply();
    if (observer_ != nullptr) observer_->linesChanged(change);
    changed();
}

void LyricsDocument::setCell(int column, int row, std::string bytes) {
    // Throws for a cell outside the grid, before anyone is told of a change.
    table_.setCell(column, row, std::move(bytes));
    if (observer_ != nullptr) observer_->cellChanged(column, row);
    if (row > 0) changed();
}

void LyricsDocument::setRowCount(int count) {
    const int before = rowCount();
    const int after = std::max(count, 1);
    if (after == before) return;
    // Going from 3 rows to 5 inserts rows 3 to 4; going from 5 back to 3 removes rows 3 to 4.
    const LineChange change = after > before
                                  ? LineChange{LineChange::Kind::Insert, before, after - 1}
                                  : LineChange{LineChange::Kind::Remove, after, before - 1};
    changeLines(change, [&] {
        table_.setRowCount(after);
        // Takes the number of lyric lines, hence one less than the row count with its header.
        keepPlacesWithin(layout_, after - 1);
    });
}

void LyricsDocument::insertLineAfter(int row) {
    // Clamped before the announcement so that the observer gets the real row: with 3 rows, a
    // request for row 9 inserts row 3.
    const int at = std::clamp(row, 0, rowCount() - 1);
    changeLines({LineChange::Kind::Insert, at + 1, at + 1}, [&] {
        table_.insertLineAfter(at);
        keepPlacesAfterInsert(layout_, at);
    });
}

bool LyricsDocument::deleteLine(int row) {
    // Refused ahead of changeLines, so no removal is announced that does not happen.
    if (row < 1 || row >= rowCount()) return false;
    changeLines({LineChange::Kind::Remove, row, row}, [&] {
        table_.deleteLine(row);
        keepPlacesAfterDelete(layout_, row);
    });
    return true;
}

void LyricsDocument::replaceLines(std::vector<LyricRow> lines) {
    changeLines({LineChange::Kind::Reset}, [&] { table_.replaceLines(std::move(lines)); });
}

std::string& LyricsDocument::songFieldBytes(SongField field) {
    switch (field) {
        case SongField::Title:
            return songInfo_.title;
        case SongField::Artist:
            return songInfo_.artist;
        case SongField::Album:
            return songInfo_.album;
        case SongField::Offset:
            break;
    }
    return songInfo_.offset;
}

const std::string& LyricsDocument::songField(SongField field) const {
    // The cast lets both accessors share one switch; nothing is written, and the result is const
    // again.
    return const_cast<LyricsDocument*>(this)->songFieldBytes(field);
}

void LyricsDocument::setSongField(SongField field, std::string bytes) {
    // Counts as a change even when the bytes are equal, unlike setSongInfo.
    songFieldBytes(field) = std::move(bytes);
    changed();
}

void LyricsDocument::setSongInfo(LrcHeader info) {
    if (info == songInfo_) return;
    songInfo_ = std::move(info);
    changed();
}

void LyricsDocument::setEncoding(TextEncoding encoding) {
    if (encoding == encoding_) return;
    // The cells' bytes are not converted here; only the encoding they are taken to be in changes.
    encoding_ = encoding;
    if (observer_ != nullptr) observer_->encodingChanged();
    changed();
}

void LyricsDocument::setLayout(FileLayout layout) {
    if (layout == layout_) return;
    layout_ = std::move(layout);
    changed();
}

}  // namespace core
