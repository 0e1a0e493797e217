#include "app/settings.h"

std::unique_ptr<QSettings> openSettings(const QString& file) {
    if (!file.isEmpty()) return std::make_unique<QSettings>(file, QSettings::IniFormat);
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("Tunemark"), QStringLiteral("Tunemark"));
}

core::TagPrecision keptTagPrecision(const QSettings& settings) {
    return settings.value(setting::kTagPrecision).toString() == QStringLiteral("0.001")
               ? core::TagPrecision::Milliseconds
               : core::TagPrecision::Hundredths;
}

void keepTagPrecision(QSettings& settings, core::TagPrecision precision) {
    settings.setValue(setting::kTagPrecision, precision == core::TagPrecision::Milliseconds
                                                  ? QStringLiteral("0.001")
                                                  : QStringLiteral("0.01"));
}
