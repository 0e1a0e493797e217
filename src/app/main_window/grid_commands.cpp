// The grid's keyboard commands and its context menu, which lists them with their keys.
#include <QAction>
#include <QMenu>
#include <QShortcut>

#include "app/grid/lyrics_grid.h"
#include "app/main_window/main_window.h"

namespace {

struct GridCommand {
    const char* text;
    QList<QKeySequence> keys;
    std::function<void()> run;
    // A key that the grid handles itself, named in the menu only.
    QKeySequence namedKey = {};
};

}  // namespace

void TForm1::createGridCommands() {
    gridMenu_ = new QMenu(StringGrid1);
    gridMenu_->setObjectName(QStringLiteral("gridMenu"));
    StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(StringGrid1, &QWidget::customContextMenuRequested, gridMenu_,
            [this](QPoint at) { gridMenu_->popup(StringGrid1->viewport()->mapToGlobal(at)); });

    // Keys act while the grid has the focus, not while a cell editor (which has its own undo
    // and cursor keys) is open.
    const auto add = [this](const GridCommand& command) {
        QString text = tr(command.text);
        if (!command.namedKey.isEmpty())
            text += '\t' + command.namedKey.toString(QKeySequence::NativeText);
        auto* action = new QAction(text, StringGrid1);
        action->setShortcuts(command.keys);
        action->setShortcutContext(Qt::WidgetShortcut);
        connect(action, &QAction::triggered, this, guarded(command.run));
        StringGrid1->addAction(action);
        gridMenu_->addAction(action);
        return action;
    };
    using Keys = QList<QKeySequence>;
    // Space stamps through the grid's own key handling (it types into a cell when no song
    // plays), so the menu only names the key.
    add({QT_TR_NOOP("添加时间标签"),
         {},
         [this] { stampAndMoveDown(); },
         QKeySequence(Qt::Key_Space)});
    add({QT_TR_NOOP("从当前行播放"),
         Keys{QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)},
         [this] { playFromCurrentRow(); }});
    gridMenu_->addSeparator();
    add({QT_TR_NOOP("提前10毫秒"), Keys{QKeySequence(Qt::ALT | Qt::Key_Left)},
         [this] { nudgeCurrentTag(-10); }});
    add({QT_TR_NOOP("推后10毫秒"), Keys{QKeySequence(Qt::ALT | Qt::Key_Right)},
         [this] { nudgeCurrentTag(10); }});
    add({QT_TR_NOOP("提前100毫秒"), Keys{QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Left)},
         [this] { nudgeCurrentTag(-100); }});
    add({QT_TR_NOOP("推后100毫秒"), Keys{QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Right)},
         [this] { nudgeCurrentTag(100); }});
    add({QT_TR_NOOP("全部平移…"), {}, [this] { shiftAllTags(); }});
    gridMenu_->addSeparator();
    // Word mode: Space and the nudges above act on the current row's words.
    wordModeAction_ = add({QT_TR_NOOP("逐字计时"), Keys{QKeySequence(Qt::CTRL | Qt::Key_K)},
                           [this] { toggleWordMode(); }});
    wordModeAction_->setCheckable(true);
    add({QT_TR_NOOP("与下一个字合并"), Keys{QKeySequence(Qt::CTRL | Qt::Key_J)},
         [this] { mergeCurrentWord(); }});
    add({QT_TR_NOOP("拆分当前字"), Keys{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_J)},
         [this] { splitCurrentWord(); }});
    add({QT_TR_NOOP("上一个字"), Keys{QKeySequence(Qt::ALT | Qt::Key_Up)},
         [this] { moveCurrentWord(-1); }});
    add({QT_TR_NOOP("下一个字"), Keys{QKeySequence(Qt::ALT | Qt::Key_Down)},
         [this] { moveCurrentWord(1); }});
    add({QT_TR_NOOP("将偏移写入时间标签"), {}, [this] { bakeOffset(); }});
    gridMenu_->addSeparator();
    add({QT_TR_NOOP("暂停/继续"), Keys{QKeySequence(Qt::CTRL | Qt::Key_Space)},
         [this] { epEfTrBtn4Click(); }});
    add({QT_TR_NOOP("退后5秒"), Keys{QKeySequence(Qt::CTRL | Qt::Key_Left)},
         [this] { epEfTrBtn5Click(); }});
    add({QT_TR_NOOP("前进5秒"), Keys{QKeySequence(Qt::CTRL | Qt::Key_Right)},
         [this] { epEfTrBtn7Click(); }});
    add({QT_TR_NOOP("试听标签前500毫秒"), Keys{QKeySequence(Qt::CTRL | Qt::Key_BracketLeft)},
         [this] { auditionBeforeTag(); }});
    add({QT_TR_NOOP("试听标签后500毫秒"), Keys{QKeySequence(Qt::CTRL | Qt::Key_BracketRight)},
         [this] { auditionAfterTag(); }});
    stripAction_ = add({QT_TR_NOOP("波形条"), Keys{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W)},
                        [this] { toggleWaveformStrip(); }});
    stripAction_->setCheckable(true);
    gridMenu_->addSeparator();
    undoAction_ = add(
        {QT_TR_NOOP("撤销"), Keys{QKeySequence(Qt::CTRL | Qt::Key_Z)}, [this] { undoChange(); }});
    redoAction_ = add(
        {QT_TR_NOOP("重做"),
         Keys{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
         [this] { redoChange(); }});

    gridMenu_->addSeparator();
    createSpeedCommands();
    createTagPrecisionCommands();
    add({QT_TR_NOOP("校准反应时间…"), {}, [this] { calibrateReactionTime(); }});
    createSongTagCommands();
    showUndoState();
    showSpeed();
    showTagPrecision();
    createWordModeLabel();
    showWordMode();

    // The keyboard's media key pauses wherever the focus is in the window.
    for (const Qt::Key key :
         {Qt::Key_MediaTogglePlayPause, Qt::Key_MediaPlay, Qt::Key_MediaPause}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        connect(shortcut, &QShortcut::activated, this, guarded(&TForm1::epEfTrBtn4Click));
    }
}
