#pragma once

#include <QPersistentModelIndex>
#include <QTableView>
#include <optional>
#include <string>

#include "core/session/cell_choice.h"

class LyricsGridModel;
namespace core {
class LyricsDocument;
}

// The lyrics grid. Besides the table view's own behaviour it raises cellChosen() exactly when a
// user chooses a cell: a left press on a lyric cell (after it became current, or after its
// editor opened when it already was current) and a key that moves the current cell, also from
// inside the editor. Row-count changes and program writes never raise it.
class LyricsGrid : public QTableView {
    Q_OBJECT
public:
    explicit LyricsGrid(core::LyricsDocument& document, QWidget* parent = nullptr);

    LyricsGridModel* gridModel() const { return model_; }

    // Grid numbering: row 0 is the header, so the first lyric line is row 1. Without a current
    // cell (no lyric line) the row is 0.
    int currentColumn() const;
    int currentRow() const;
    void setCurrentCell(int column, int row);

    // The row that follows the song (grid numbering), drawn with a light tint of the palette's
    // highlight colour under the text; none while no song plays. Repaints the old and the new
    // row only.
    std::optional<int> followRow() const;
    void setFollowRow(std::optional<int> row);

    // Applies a navigation key as if pressed in the grid; raises cellChosen() if it moved.
    void navigateByKey(QKeyEvent* event);
    bool isEditorOpen() const { return state() == QAbstractItemView::EditingState; }

    // While a song plays Space stamps (stampKeyPressed) and no key opens the editor, so a stray
    // key cannot overwrite a tag; F2, Enter and a double-click still open it.
    void setTimingKeys(bool on) { timingKeys_ = on; }
    bool timingKeys() const { return timingKeys_; }
    // Keeps `row` in view with `rowsBelow` rows below it, as far as the grid has them.
    void scrollToRowWithRowsBelow(int row, int rowsBelow);
    // The same, but only when `row` is not wholly in view: a row in view is left where it is.
    void keepRowInView(int row, int rowsBelow);

    // Moves the focus to the window's next (or previous) control, out of the grid.
    void moveFocusOut(bool forward);
    // Runs the grid's command bound to this key, if one is.
    void runCommandKey(const QKeyEvent* event);
    using QTableView::edit;

signals:
    // `how`: a click, or a key that steps one cell or jumps further.
    void cellChosen(core::CellChoice how);
    void stampKeyPressed();
    // A cell editor closed: what was typed in it is one change of the lyrics.
    void editEnded();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    // A key that would type into a cell; while timing it does nothing.
    bool isTypingKey(const QKeyEvent* event) const;

    LyricsGridModel* model_;
    bool timingKeys_ = false;
    // The cell of the open editor, and its bytes when the editor opened.
    QPersistentModelIndex editedCell_;
    std::string bytesBeforeEdit_;
};

// Keys that move the current cell; the editor hands these on to the grid.
bool isCellNavigationKey(const QKeyEvent* event);
// How a key that moved the current cell chose it: a step of one cell, or a jump.
core::CellChoice choiceBy(const QKeyEvent* event);
