// How finely new tags are written, chosen in the grid's menu and kept in the settings.
#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include "app/main_window/main_window.h"
#include "app/settings.h"

// Offers the two tag precisions as checkable menu entries and hands the picked one to the session
// and the settings. Each entry carries its precision as an int, which showTagPrecision compares
// with the session's value to set the check marks.
void TForm1::createTagPrecisionCommands() {
    QMenu* menu = gridMenu_->addMenu(tr("时间标签精度"));
    menu->setObjectName(QStringLiteral("tagPrecisionMenu"));
    precisionGroup_ = new QActionGroup(menu);
    const std::pair<const char*, core::TagPrecision> choices[] = {
        {QT_TR_NOOP("0.01 秒 [mm:ss.xx]"), core::TagPrecision::Hundredths},
        {QT_TR_NOOP("0.001 秒 [mm:ss.xxx]"), core::TagPrecision::Milliseconds}};
    for (const auto& [text, precision] : choices) {
        QAction* action = menu->addAction(tr(text));
        action->setCheckable(true);
        action->setData(static_cast<int>(precision));
        precisionGroup_->addAction(action);
        // The lambda takes its own copy of the precision, as it runs long after the loop's
        // variables are gone.
        connect(action, &QAction::triggered, this,
                guarded([this, precision = precision] { chooseTagPrecision(precision); }));
    }
}

void TForm1::chooseTagPrecision(core::TagPrecision precision) {
    const ShowAfter show{*this};
    session_.setTagPrecision(precision);
    // The settings object is a temporary that lives until this statement ends, so it outlasts the
    // write.
    keepTagPrecision(*openSettings(settingsFile_), precision);
}

void TForm1::showTagPrecision() {
    const int current = static_cast<int>(session_.tagPrecision());
    for (QAction* action : precisionGroup_->actions())
        action->setChecked(action->data().toInt() == current);
}
