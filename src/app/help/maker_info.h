#pragma once

#include <QCoreApplication>
#include <QString>

// Who makes Tunemark and how to reach them; shown on the help window's About and Contact pages.
namespace maker {
// Translated where shown, in the help window's context.
inline const char* const kPersonalName = QT_TRANSLATE_NOOP("TForm2", "调音组");
inline const char* const kOrganisation = QT_TRANSLATE_NOOP("TForm2", "Tunemark 开发组");
inline const char* const kPostalAddress = QT_TRANSLATE_NOOP("TForm2", "示例路 1 号");
inline const QString kPostcode = QStringLiteral("000000");
inline const QStringList kEmails = {QStringLiteral("team@example.org"),
                                    QStringLiteral("help@example.org")};
inline const QString kHomePage = QStringLiteral("https://tunemark.example.org/");
}  // namespace maker
