#pragma once

#include <QAbstractTableModel>
#include <string>

#include "app/document_encoding.h"
#include "core/lyrics/lyrics_table.h"

// Table model over the lyrics document. The model's own rows are the lyric lines only; the
// header row lives in the view's header. The grid-numbered accessors (row 0 = header) are what
// the window's handlers use.
class LyricsGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit LyricsGridModel(QObject* parent = nullptr);

    // Grid numbering: row 0 is the header, lyric line n is row n; the count includes the header.
    int gridRowCount() const { return table_.rowCount(); }
    void setGridRowCount(int count);
    const std::string& cell(int column, int row) const { return table_.cell(column, row); }
    void setCell(int column, int row, std::string bytes);
    void insertLineAfter(int row);
    bool deleteLine(int row);
    // Replaces every lyric line at once (opening a file).
    void replaceLines(std::vector<core::LyricRow> lines);
    const core::LyricsTable& table() const { return table_; }

    TextEncoding encoding() const { return encoding_; }
    void setEncoding(TextEncoding encoding);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    core::LyricsTable table_;
    TextEncoding encoding_ = TextEncoding::Utf8;
};
