#include "app/application.h"

#include <QApplication>
#include <QProxyStyle>
#include <QTimer>
#include <exception>

#include "app/app_dialogs.h"
#include "app/fonts.h"
#include "app/help/help_window.h"
#include "app/main_window/main_window.h"
#include "app/qt_dialogs.h"
#include "app/settings.h"
#include "core/songs/audio_player.h"

using namespace core;

namespace {

// Hints appear after the pointer has rested half a second.
class TunemarkStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == QStyle::SH_ToolTip_WakeUpDelay) return 500;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

void prepareApplication() {
    registerFontSubstitutions();
    QApplication::setStyle(new TunemarkStyle);
    QApplication::setApplicationName(QStringLiteral("Tunemark"));
    QApplication::setApplicationDisplayName(QString());
    QApplication::setDesktopFileName(QStringLiteral("tunemark"));
}

int runTunemark(const StartupParts& parts) {
    std::unique_ptr<AudioPlayer> player;
    std::unique_ptr<AppDialogs> dialogs;
    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm2> form2;
    try {
        player = parts.makePlayer();
        dialogs = parts.makeDialogs();
        form1 = std::make_unique<TForm1>(*player, *dialogs);
        form2 = std::make_unique<TForm2>(*dialogs, form1.get());
        form1->setHelpWindow(form2.get());
        if (auto* real = dynamic_cast<QtDialogs*>(dialogs.get()))
            real->setParentWindow(form1.get());
    } catch (const std::exception& error) {
        parts.reportStartupFailure(QString::fromUtf8(error.what()));
        return 1;
    }
    const std::unique_ptr<QSettings> settings = openSettings(parts.settingsFile);
    // A first run keeps the window where its layout puts it.
    if (settings->contains(setting::kWindowGeometry))
        form1->restoreGeometry(settings->value(setting::kWindowGeometry).toByteArray());
    form1->show();
    // After the window shows, so that a file's error box appears over it.
    if (!parts.files.isEmpty()) {
        QTimer::singleShot(0, form1.get(), [form = form1.get(), files = parts.files] {
            form->openGivenFiles(files);
        });
    }
    const int code = QApplication::exec();
    settings->setValue(setting::kWindowGeometry, form1->saveGeometry());
    form2.reset();
    form1.reset();
    return code;
}
