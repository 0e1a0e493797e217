#include "core/lyrics/lyrics_document.h"

#include <algorithm>

namespace core {

template <typename Change>
void LyricsDocument::changeLines(const LineChange& change, Change&& apply) {
    if (observer_ != nullptr) observer_->linesChanging(change);
    apply();
    ++linesRevision_;
    if (observer_ != nullptr) observer_->linesChanged(change);
}

void LyricsDocument::setCell(int column, int row, std::string bytes) {
    table_.setCell(column, row, std::move(bytes));
    ++linesRevision_;
    if (observer_ != nullptr) observer_->cellChanged(column, row);
}

void LyricsDocument::setRowCount(int count) {
    const int before = rowCount();
    const int after = std::max(count, 1);
    if (after == before) return;
    const LineChange change = after > before
                                  ? LineChange{LineChange::Kind::Insert, before, after - 1}
                                  : LineChange{LineChange::Kind::Remove, after, before - 1};
    changeLines(change, [&] { table_.setRowCount(after); });
}

void LyricsDocument::insertLineAfter(int row) {
    const int at = std::clamp(row, 0, rowCount() - 1);
    changeLines({LineChange::Kind::Insert, at + 1, at + 1}, [&] { table_.insertLineAfter(at); });
}

bool LyricsDocument::deleteLine(int row) {
    if (row < 1 || row >= rowCount()) return false;
    changeLines({LineChange::Kind::Remove, row, row}, [&] { table_.deleteLine(row); });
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
    return const_cast<LyricsDocument*>(this)->songFieldBytes(field);
}

void LyricsDocument::setSongField(SongField field, std::string bytes) {
    songFieldBytes(field) = std::move(bytes);
}

void LyricsDocument::setEncoding(TextEncoding encoding) {
    if (encoding == encoding_) return;
    encoding_ = encoding;
    if (observer_ != nullptr) observer_->encodingChanged();
}

}  // namespace core
