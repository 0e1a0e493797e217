#include "app/application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QProxyStyle>
#include <QTranslator>
#include <exception>

#include "app/app_dialogs.h"
#include "app/fonts.h"
#include "app/help_window.h"
#include "app/main_window.h"
#include "app/qt_dialogs.h"
#include "playback/audio_player.h"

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

// Qt's own texts (file dialogs, standard buttons) in Chinese like the rest of the window,
// whatever the system's language. Without the translation installed they stay English.
void installQtTranslation() {
    const QString name = QStringLiteral("qtbaseTranslation");
    if (qApp->findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly) != nullptr) return;
    auto* translator = new QTranslator(qApp);
    translator->setObjectName(name);
    if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

}  // namespace

void prepareApplication() {
    installQtTranslation();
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
        form2 = std::make_unique<TForm2>(form1.get());
        form1->setHelpWindow(form2.get());
        if (auto* real = dynamic_cast<QtDialogs*>(dialogs.get()))
            real->setParentWindow(form1.get());
    } catch (const std::exception& error) {
        parts.reportStartupFailure(QString::fromUtf8(error.what()));
        return 1;
    }
    form1->show();
    const int code = QApplication::exec();
    form2.reset();
    form1.reset();
    return code;
}
