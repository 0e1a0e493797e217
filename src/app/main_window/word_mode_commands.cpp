// Word mode: timing the current row word by word, shown in the grid's menu and the status bar.
#include <QAction>
#include <QItemSelectionModel>
#include <QLabel>
#include <QStatusBar>

#include "app/grid/lyrics_grid.h"
#include "app/grid/lyrics_grid_model.h"
#include "app/main_window/main_window.h"

// Needs the grid's model in place: the connection below is bound to the selection model the grid
// has at this moment.
void TForm1::createWordModeLabel() {
    wordModeLabel_ = new QLabel(StatusBar1);
    wordModeLabel_->setObjectName(QStringLiteral("wordModeLabel"));
    wordModeLabel_->setToolTip(tr("空格键逐字添加时间标签（Ctrl+K 关闭）"));
    wordModeLabel_->hide();
    StatusBar1->addPermanentWidget(wordModeLabel_);

    // The current row's text marks its current word.
    StringGrid1->gridModel()->setWordMarkSource(
        [this](int row) -> std::optional<LyricsGridModel::WordMark> {
            const std::optional<std::size_t> current = session_.currentWordOf(row);
            // Only the grid's current row gets a mark, and only while the session names a word for
            // it.
            if (!current || row != currentCell().row) return std::nullopt;
            return LyricsGridModel::WordMark{session_.wordPlanOf(row), *current};
        });
    // Moving to another row takes the mark from one row and gives it to another, so the whole
    // viewport is repainted.
    connect(StringGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (session_.wordMode()) StringGrid1->viewport()->update();
    });
}

void TForm1::toggleWordMode() {
    const ShowAfter show{*this};
    session_.setWordMode(!session_.wordMode());
    // update() only queues the paint, so the rows are drawn with the mode already switched.
    StringGrid1->viewport()->update();
}

void TForm1::mergeCurrentWord() {
    const ShowAfter show{*this};
    session_.mergeCurrentWord(currentCell());
}

void TForm1::splitCurrentWord() {
    const ShowAfter show{*this};
    session_.splitCurrentWord(currentCell());
}

void TForm1::moveCurrentWord(int step) {
    const ShowAfter show{*this};
    session_.moveCurrentWord(currentCell(), step);
    // Repainting makes the grid ask the mark source again, which then reads the moved word from
    // the session.
    StringGrid1->viewport()->update();
}
