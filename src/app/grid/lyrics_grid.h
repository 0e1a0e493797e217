#pragma once

#include <QTableView>
#include <optional>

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

signals:
    void cellChosen();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    LyricsGridModel* model_;
};

// Keys that move the current cell; the editor hands these on to the grid.
bool isCellNavigationKey(const QKeyEvent* event);
