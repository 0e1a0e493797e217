// Word mode: timing the current row word by word, shown in the grid's menu and the status bar.
#include <QAction>
#include <QLabel>
#include <QStatusBar>

#include "app/grid/lyrics_grid.h"
#include "app/main_window/main_window.h"

void TForm1::createWordModeLabel() {
    wordModeLabel_ = new QLabel(tr("逐字计时"), StatusBar1);
    wordModeLabel_->setObjectName(QStringLiteral("wordModeLabel"));
    wordModeLabel_->setToolTip(tr("空格键逐字添加时间标签（Ctrl+K 关闭）"));
    wordModeLabel_->hide();
    StatusBar1->addPermanentWidget(wordModeLabel_);
}

void TForm1::showWordMode() {
    const bool on = session_.wordMode();
    wordModeAction_->setChecked(on);
    wordModeLabel_->setVisible(on);
}

void TForm1::toggleWordMode() {
    const ShowAfter show{*this};
    session_.setWordMode(!session_.wordMode());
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
    StringGrid1->viewport()->update();
}
