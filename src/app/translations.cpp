/*
 * Picks the interface language from a locale and installs the matching translator in the running
 * application, which must exist by then because it becomes the translator's parent.
 */
#include "app/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool prefersEnglish(const QLocale& locale) {
    return locale.language() == QLocale::English;
}

QTranslator* installTranslations(const QLocale& locale) {
    auto* translator = new QTranslator(QCoreApplication::instance());
    // The Chinese branch names its locale outright, so a French locale also gets Qt's Chinese
    // texts.
    const bool loaded = prefersEnglish(locale)
                            ? translator->load(QStringLiteral(":/i18n/tunemark_en.qm"))
                            : translator->load(QLocale(QLocale::Chinese, QLocale::China),
                                               QStringLiteral("qtbase"), QStringLiteral("_"),
                                               QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // Without Qt's translation package the dialogs simply stay in Qt's English.
    if (!loaded) {
        // Its parent would otherwise keep the unused translator until the application ends.
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}
