#include "app/grid/lyrics_grid_model.h"

using namespace core;

namespace {

// A cell shows at most this many bytes: no lyric line is that long, and laying out megabytes of
// text on every paint would freeze the window. The bytes themselves stay whole.
constexpr std::size_t kShownBytes = 4096;

QString shownText(const std::string& bytes, TextEncoding encoding) {
    if (bytes.size() <= kShownBytes) return decodeText(bytes, encoding);
    QString text = decodeText(std::string_view(bytes).substr(0, kShownBytes), encoding);
    // A character cut in two at the limit decodes as a replacement character: drop it.
    if (text.endsWith(QChar::ReplacementCharacter)) text.chop(1);
    return text + QStringLiteral("…");
}

}  // namespace

LyricsGridModel::LyricsGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void LyricsGridModel::setGridRowCount(int count) {
    const int before = table_.rowCount();
    const int after = count < 1 ? 1 : count;
    if (after > before) {
        beginInsertRows({}, before - 1, after - 2);
        table_.setRowCount(after);
        endInsertRows();
    } else if (after < before) {
        beginRemoveRows({}, after - 1, before - 2);
        table_.setRowCount(after);
        endRemoveRows();
    }
}

void LyricsGridModel::setCell(int column, int row, std::string bytes) {
    table_.setCell(column, row, std::move(bytes));
    if (row == 0) {
        emit headerDataChanged(Qt::Horizontal, column, column);
    } else {
        const QModelIndex changed = index(row - 1, column);
        emit dataChanged(changed, changed);
    }
}

void LyricsGridModel::insertLineAfter(int row) {
    const int at = std::clamp(row, 0, table_.rowCount() - 1);
    beginInsertRows({}, at, at);
    table_.insertLineAfter(at);
    endInsertRows();
}

bool LyricsGridModel::deleteLine(int row) {
    if (row < 1 || row >= table_.rowCount()) return false;
    beginRemoveRows({}, row - 1, row - 1);
    table_.deleteLine(row);
    endRemoveRows();
    return true;
}

void LyricsGridModel::replaceLines(std::vector<LyricRow> lines) {
    beginResetModel();
    table_.replaceLines(std::move(lines));
    endResetModel();
}

void LyricsGridModel::setEncoding(TextEncoding encoding) {
    if (encoding == encoding_) return;
    encoding_ = encoding;
    emit headerDataChanged(Qt::Horizontal, 0, kGridColumns - 1);
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, kGridColumns - 1));
}

int LyricsGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : table_.rowCount() - 1;
}

int LyricsGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kGridColumns;
}

QVariant LyricsGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const std::string& bytes = table_.cell(index.column(), index.row() + 1);
    if (role == Qt::EditRole) return decodeText(bytes, encoding_);
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return shownText(bytes, encoding_);
    return {};
}

bool LyricsGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    const int row = index.row() + 1;
    std::string bytes = encodeText(value.toString(), encoding_);
    if (bytes == table_.cell(index.column(), row)) return true;
    table_.setCell(index.column(), row, std::move(bytes));
    emit dataChanged(index, index);
    return true;
}

QVariant LyricsGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kGridColumns) return {};
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
    return decodeText(table_.cell(section, 0), TextEncoding::Utf8);
}

Qt::ItemFlags LyricsGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}
