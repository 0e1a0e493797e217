#pragma once

#include <QString>

// Who makes Tunemark and how to reach them; shown on the help window's About and Contact pages.
namespace maker {
inline const QString kPersonalName = QStringLiteral("调音组");
inline const QString kOrganisation = QStringLiteral("Tunemark 开发组");
inline const QString kPostalAddress = QStringLiteral("示例路 1 号");
inline const QString kPostcode = QStringLiteral("000000");
inline const QStringList kEmails = {QStringLiteral("team@example.org"),
                                    QStringLiteral("help@example.org")};
inline const QString kHomePage = QStringLiteral("https://tunemark.example.org/");
}  // namespace maker
