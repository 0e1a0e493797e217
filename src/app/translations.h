#pragma once

#include <QLocale>

// The interface is English for an English locale and the Chinese of the layout otherwise
// (also for C and POSIX, so a plain shell and the tests see the Chinese texts).
bool prefersEnglish(const QLocale& locale);

class QTranslator;

// Loads our English translation, or Qt's own Chinese texts (file dialogs, standard buttons)
// for the Chinese interface, into the running application. Returns the translator installed,
// owned by the application, or nullptr when there was none to load.
QTranslator* installTranslations(const QLocale& locale = QLocale::system());
