// The playback speed: chosen in the grid's menu or with Ctrl+Up and Ctrl+Down, shown at the
// right end of the status bar while it is not normal.
#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>

#include "app/grid/lyrics_grid.h"
#include "app/main_window/main_window.h"
#include "app/settings.h"
#include "core/songs/audio_player.h"

namespace {

// Builds the speed menu and a status bar label, and passes the user's choice to the session. A
// menu entry sets its speed directly, while the two step commands leave the next speed to the
// session. All three paths then store the speed that the session holds afterwards. The number in
// each entry's data lets showSpeed find the entry to check and the text for the label.
QString speedText(double speed) {
    return QString::number(speed) + QStringLiteral("×");
}

}  // namespace

void TForm1::createSpeedCommands() {
    QMenu* menu = gridMenu_->addMenu(tr("播放速度"));
    menu->setObjectName(QStringLiteral("speedMenu"));
    speedGroup_ = new QActionGroup(menu);
    for (const double speed : core::kPlaybackSpeeds) {
        QAction* action = menu->addAction(speedText(speed));
        action->setCheckable(true);
        // The double itself is kept, since showSpeed compares it with the session's speed by ==.
        action->setData(speed);
        speedGroup_->addAction(action);
        connect(action, &QAction::triggered, this,
                guarded([this, speed] { choosePlaybackSpeed(speed); }));
    }
    menu->addSeparator();
    const std::pair<const char*, Qt::Key> steps[] = {{QT_TR_NOOP("加快"), Qt::Key_Up},
                                                     {QT_TR_NOOP("减慢"), Qt::Key_Down}};
    for (const auto& [text, key] : steps) {
        auto* action = new QAction(tr(text), StringGrid1);
        action->setShortcut(QKeySequence(Qt::CTRL | key));
        // A widget shortcut fires only while the widget that holds the action has the focus, so
        // the action must also be added to the grid below; being in the menu is not enough.
        action->setShortcutContext(Qt::WidgetShortcut);
        const bool faster = key == Qt::Key_Up;
        connect(action, &QAction::triggered, this,
                guarded([this, faster] { faster ? playFaster() : playSlower(); }));
        StringGrid1->addAction(action);
        menu->addAction(action);
    }

    speedLabel_ = new QLabel(StatusBar1);
    speedLabel_->setObjectName(QStringLiteral("speedLabel"));
    speedLabel_->setToolTip(tr("播放速度"));
    // Stays hidden until showSpeed meets a speed other than kNormalSpeed.
    speedLabel_->hide();
    StatusBar1->addPermanentWidget(speedLabel_);
}

void TForm1::choosePlaybackSpeed(double speed) {
    const ShowAfter show{*this};
    session_.setSpeed(speed);
    rememberSpeed();
}

void TForm1::playFaster() {
    const ShowAfter show{*this};
    session_.faster();
    rememberSpeed();
}

void TForm1::playSlower() {
    const ShowAfter show{*this};
    session_.slower();
    rememberSpeed();
}

void TForm1::rememberSpeed() {
    openSettings(settingsFile_)->setValue(setting::kPlaybackSpeed, session_.state().speed);
}
