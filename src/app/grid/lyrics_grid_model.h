#pragma once

#include <QAbstractTableModel>
#include <QBrush>
#include <functional>
#include <optional>
#include <string>

#include "core/lyrics/lyrics_document.h"
#include "core/timing/word_plan.h"
#include "core/timing/word_times.h"

// Table model over the lyrics document, which it hears of every change. The model's own rows
// are the lyric lines only; the header row lives in the view's header. The grid-numbered
// accessors (row 0 = header) forward to the document.
class LyricsGridModel : public QAbstractTableModel, private core::DocumentObserver {
    Q_OBJECT
public:
    explicit LyricsGridModel(core::LyricsDocument& document, QObject* parent = nullptr);
    ~LyricsGridModel() override;

    // Grid numbering: row 0 is the header, lyric line n is row n; the count includes the header.
    int gridRowCount() const { return document_.rowCount(); }
    void setGridRowCount(int count) { document_.setRowCount(count); }
    const std::string& cell(int column, int row) const { return document_.cell(column, row); }
    void setCell(int column, int row, std::string bytes) {
        document_.setCell(column, row, std::move(bytes));
    }
    const core::LyricsDocument& document() const { return document_; }

    // Who takes a cell's new text set through the model (the editor, a screen reader): the
    // window hands it to the session. Without one the model writes the document itself.
    using CellEdit = std::function<void(int column, int row, std::string bytes)>;
    void setCellEditHandler(CellEdit handler) { cellEdit_ = std::move(handler); }
    core::TextEncoding encoding() const { return document_.encoding(); }

    // The words of the row being timed word by word and the current one (the words' count when
    // the line's end is next), which the text column marks; none for other rows.
    struct WordMark {
        core::WordPlan plan;
        std::size_t current = 0;
    };
    using WordMarkSource = std::function<std::optional<WordMark>(int row)>;
    void setWordMarkSource(WordMarkSource source) { wordMark_ = std::move(source); }

    // The word being sung while the song plays: its row and its index among the row's word
    // times. The row's text cell gives that word's characters in its shown text under
    // kSungWordRole, except while word mode marks the row's words. A change repaints the old and
    // the new cell only.
    struct SungWord {
        int row = 0;
        std::size_t word = 0;
        bool operator==(const SungWord&) const = default;
    };
    // Characters [begin, end) of a cell's shown text.
    struct ShownSpan {
        int begin = 0;
        int end = 0;
    };
    static constexpr int kSungWordRole = Qt::UserRole + 1;
    std::optional<SungWord> sungWord() const { return sungWord_; }
    void setSungWord(std::optional<SungWord> word);

    // The row (grid numbering) whose cells have `highlightBackground` as their background, or
    // none. A change tells the view of the old and the new row only.
    std::optional<int> highlightedRow() const { return highlightedRow_; }
    void setHighlightedRow(std::optional<int> row);
    void setHighlightBackground(const QBrush& brush);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void linesChanging(const core::LineChange& change) override;
    void linesChanged(const core::LineChange& change) override;
    void cellChanged(int column, int row) override;
    void encodingChanged() override;

    void rowChanged(std::optional<int> row);
    void textCellChanged(std::optional<int> row, int role);
    QVariant sungWordSpan(const core::WordTimedText& words, int row) const;

    core::LyricsDocument& document_;
    std::optional<int> highlightedRow_;
    QBrush highlightBackground_;
    CellEdit cellEdit_;
    WordMarkSource wordMark_;
    std::optional<SungWord> sungWord_;
};

Q_DECLARE_METATYPE(LyricsGridModel::ShownSpan)
