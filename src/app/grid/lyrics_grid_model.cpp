/*
 * Presents the lyrics document to Qt's views as a table, without a copy of the text: data() and
 * headerData() decode the document's bytes each time they are asked. The document counts its
 * header as row 0, so model row n is document row n + 1, and every crossing between the two shifts
 * by one. Edits go out through setData(), and changes come back as observer calls that are turned
 * into model signals. The highlighted row, the sung word and the word marks are kept apart from
 * the text and affect only how it is shown.
 */
#include "app/grid/lyrics_grid_model.h"

#include "app/document_encoding.h"
#include "core/timing/word_times.h"

using namespace core;

namespace {

// A cell shows at most this many bytes: no lyric line is that long, and laying out megabytes of
// text on every paint would freeze the window. The bytes themselves stay whole.
constexpr std::size_t kShownBytes = 4096;

// The limit counts bytes, not characters: 5000 bytes of plain ASCII show as 4096 characters and
// the ellipsis.
QString shownText(const std::string& bytes, TextEncoding encoding) {
    if (bytes.size() <= kShownBytes) return decodeText(bytes, encoding);
    QString text = decodeText(std::string_view(bytes).substr(0, kShownBytes), encoding);
    // A character cut in two at the limit decodes as a replacement character: drop it.
    if (text.endsWith(QChar::ReplacementCharacter)) text.chop(1);
    return text + QStringLiteral("…");
}

// A word tag's time as written, without its brackets.
QString timeOf(const WordTag& tag) {
    // Drops the first and the last character: <00:12.50> gives 00:12.50.
    return QString::fromLatin1(tag.written).mid(1).chopped(1);
}

// A word-timed text's words with their times, one a line, for the cell's tool tip.
QString wordTimesTip(const WordTimedText& text, TextEncoding encoding) {
    QStringList lines;
    for (const TimedWord& word : text.words) {
        lines << timeOf(word.start) + QStringLiteral("  ") +
                     decodeText(plainLyricText(word.text), encoding).trimmed();
    }
    // The end time belongs to no word, so it gets a line of its own.
    if (text.end) lines << timeOf(*text.end);
    return lines.join('\n');
}

// The words of the row being timed, the current one marked.
QString markedWords(const LyricsGridModel::WordMark& mark, TextEncoding encoding) {
    const std::vector<std::string> words = plainWordsOf(mark.plan);
    QString text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i == mark.current) text += QStringLiteral("▸");
        text += decodeText(words[i], encoding);
        const std::string& written = mark.plan.words[i].text;
        // The separating space is put back when the word's written form ends in a blank or control
        // byte. The cast matters: where char is signed, bytes from 0x80 up would be negative and
        // pass as blanks.
        if (!written.empty() && static_cast<unsigned char>(written.back()) <= 0x20) text += ' ';
    }
    // With three words, a current index of 3 means the line's end is next, and the mark goes
    // behind the last word.
    if (mark.current >= words.size()) text += QStringLiteral("▸");
    return text.trimmed();
}

}  // namespace

LyricsGridModel::LyricsGridModel(LyricsDocument& document, QObject* parent)
    : QAbstractTableModel(parent), document_(document) {
    document_.setObserver(this);
}

// The document is only referenced and may live on, so it must not keep a pointer to a destroyed
// observer.
LyricsGridModel::~LyricsGridModel() {
    document_.setObserver(nullptr);
}

// Has to run before the document changes its rows, and linesChanged() after, because rowCount()
// reads the document directly and Qt expects the count to change between begin and end. Inserting
// document rows 3 to 5 announces model rows 2 to 4.
void LyricsGridModel::linesChanging(const LineChange& change) {
    switch (change.kind) {
        case LineChange::Kind::Insert:
            beginInsertRows({}, change.firstRow - 1, change.lastRow - 1);
            break;
        case LineChange::Kind::Remove:
            beginRemoveRows({}, change.firstRow - 1, change.lastRow - 1);
            break;
        case LineChange::Kind::Reset:
            beginResetModel();
            break;
    }
}

void LyricsGridModel::linesChanged(const LineChange& change) {
    switch (change.kind) {
        case LineChange::Kind::Insert:
            endInsertRows();
            break;
        case LineChange::Kind::Remove:
            endRemoveRows();
            break;
        case LineChange::Kind::Reset:
            endResetModel();
            break;
    }
}

void LyricsGridModel::cellChanged(int column, int row) {
    if (row == 0) {
        emit headerDataChanged(Qt::Horizontal, column, column);
    } else {
        const QModelIndex changed = index(row - 1, column);
        emit dataChanged(changed, changed);
    }
}

void LyricsGridModel::encodingChanged() {
    emit headerDataChanged(Qt::Horizontal, 0, kGridColumns - 1);
    // Without lyric lines there is no last cell to name, so no range is sent.
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, kGridColumns - 1));
}

int LyricsGridModel::rowCount(const QModelIndex& parent) const {
    // A document of five rows has four lyric lines. Cells have no children, hence 0 under a valid
    // parent.
    return parent.isValid() ? 0 : document_.rowCount() - 1;
}

int LyricsGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kGridColumns;
}

QVariant LyricsGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // Asked of every cell on every paint: all but one answer without reading the text.
    if (role == kSungWordRole &&
        (index.column() != kTextColumn || !sungWord_ || sungWord_->row != index.row() + 1))
        return {};
    const std::string& bytes = document_.cell(index.column(), index.row() + 1);
    // Looking for a bracket first spares parsing each ordinary line. A text with a bracket but no
    // word times, and roles not answered in this block, go on to the general answers below.
    if (index.column() == kTextColumn && bytes.find('<') != std::string::npos) {
        // A word-timed text shows and edits as its words; the times are in the tool tip.
        const WordTimedText words = parseWordTimes(bytes);
        if (words.hasWordTimes()) {
            if (role == Qt::ToolTipRole) return wordTimesTip(words, document_.encoding());
            if (role == kSungWordRole) return sungWordSpan(words, index.row() + 1);
            if (role == Qt::DisplayRole && wordMark_) {
                if (std::optional<WordMark> mark = wordMark_(index.row() + 1))
                    return markedWords(*mark, document_.encoding());
            }
            if (role == Qt::EditRole || role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
                return shownText(plainLyricText(words), document_.encoding());
        }
    }
    // A line that has no word times yet is marked here in the same way.
    if (role == Qt::DisplayRole && index.column() == kTextColumn && wordMark_) {
        if (std::optional<WordMark> mark = wordMark_(index.row() + 1))
            return markedWords(*mark, document_.encoding());
    }
    // The editor gets the text uncut, since setData() writes back what the editor holds.
    if (role == Qt::EditRole) return decodeText(bytes, document_.encoding());
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return shownText(bytes, document_.encoding());
    // An empty highlightedRow_ equals no row number, so nothing is tinted then.
    if (role == Qt::BackgroundRole && highlightedRow_ == index.row() + 1)
        return highlightBackground_;
    return {};
}

void LyricsGridModel::setHighlightedRow(std::optional<int> row) {
    if (row == highlightedRow_) return;
    const std::optional<int> before = highlightedRow_;
    highlightedRow_ = row;
    // The new row is stored before either signal, because a view that reacts at once asks data()
    // again.
    rowChanged(before);
    rowChanged(row);
}

void LyricsGridModel::setHighlightBackground(const QBrush& brush) {
    if (brush == highlightBackground_) return;
    highlightBackground_ = brush;
    rowChanged(highlightedRow_);
}

void LyricsGridModel::setSungWord(std::optional<SungWord> word) {
    if (word == sungWord_) return;
    const std::optional<SungWord> before = sungWord_;
    sungWord_ = word;
    // The old cell needs its own signal only when the word leaves it. Moving from word 2 to word 3
    // within row 5 sends one signal; moving on to row 6 sends two.
    if (before && (!word || word->row != before->row)) textCellChanged(before->row, kSungWordRole);
    if (word) textCellChanged(word->row, kSungWordRole);
}

// Needs sungWord_ to be set; data() checks that before it answers this role.
QVariant LyricsGridModel::sungWordSpan(const WordTimedText& words, int row) const {
    // Word mode shows the row's words its own way, with the word to stamp marked.
    if (wordMark_ && wordMark_(row)) return {};
    std::vector<PlainWordSpan> spans;
    const std::string shown = plainLyricText(words, spans);
    // The index was set apart from the text, so it may lie beyond the words the line has now.
    if (sungWord_->word >= spans.size()) return {};
    const PlainWordSpan& span = spans[sungWord_->word];
    // An empty word has nothing to mark, and one that ends past the display limit is not wholly
    // shown.
    if (span.begin == span.end || span.end > kShownBytes) return {};
    // The shown text counts decoded characters.
    const auto charsBefore = [&](std::size_t bytes) {
        // Decoding the text up to an offset gives its position in the QString. In UTF-8, where
        // these Chinese characters take three bytes each, bytes 3 to 6 of 宋体 become characters 1
        // to 2.
        return int(
            decodeText(std::string_view(shown).substr(0, bytes), document_.encoding()).size());
    };
    return QVariant::fromValue(ShownSpan{charsBefore(span.begin), charsBefore(span.end)});
}

void LyricsGridModel::textCellChanged(std::optional<int> row, int role) {
    // With a document count of 5, rows 1 to 4 pass; the header and rows that no longer exist are
    // skipped.
    if (!row || *row < 1 || *row >= document_.rowCount()) return;
    const QModelIndex cell = index(*row - 1, kTextColumn);
    emit dataChanged(cell, cell, {role});
}

void LyricsGridModel::rowChanged(std::optional<int> row) {
    // A row may be gone since it was highlighted: lines are deleted while a song plays.
    if (!row || *row < 1 || *row >= document_.rowCount()) return;
    emit dataChanged(index(*row - 1, 0), index(*row - 1, kGridColumns - 1), {Qt::BackgroundRole});
}

bool LyricsGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    const int row = index.row() + 1;
    std::string bytes = encodeText(value.toString(), document_.encoding());
    // Unchanged bytes count as accepted but are not written, so neither the handler nor the
    // document hears of an edit.
    if (bytes == document_.cell(index.column(), row)) return true;
    // No dataChanged is sent from here: it follows from cellChanged() once the document reports
    // the write.
    if (cellEdit_) {
        cellEdit_(index.column(), row, std::move(bytes));
    } else {
        document_.setCell(index.column(), row, std::move(bytes));
    }
    return true;
}

QVariant LyricsGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kGridColumns) return {};
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
    // Captions are decoded as UTF-8 whatever encoding the lyrics use.
    return decodeText(document_.cell(section, 0), TextEncoding::Utf8);
}

Qt::ItemFlags LyricsGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}
