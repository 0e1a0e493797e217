#include "app/settings.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Where QSettings keeps the user's file for (IniFormat, UserScope, "Tunemark", "Tunemark").
QString usualSettingsFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Tunemark/Tunemark.ini");
}

// The stand-in for a refused file: one per refused file and run, so what one part of the
// window keeps, another reads, as with the real file. Removed when the program ends.
QString standInFor(const QString& refused) {
    static QTemporaryDir folder;
    static QSet<QString> told;
    if (!told.contains(refused)) {
        told.insert(refused);
        std::fprintf(stderr,
                     "tunemark: the settings file %s is larger than %lld KB and is ignored; it "
                     "stays as it is, and this run starts from the usual settings.\n",
                     QFile::encodeName(refused).constData(),
                     static_cast<long long>(kSettingsFileLimit / 1024));
    }
    if (!folder.isValid()) return {};
    return folder.filePath(QString::number(qHash(refused), 16) + QStringLiteral(".ini"));
}

}  // namespace

std::unique_ptr<QSettings> openSettings(const QString& file) {
    const QString path = file.isEmpty() ? usualSettingsFile() : file;
    if (QFileInfo(path).size() > kSettingsFileLimit) {
        const QString standIn = standInFor(path);
        if (!standIn.isEmpty()) return std::make_unique<QSettings>(standIn, QSettings::IniFormat);
    }
    if (!file.isEmpty()) return std::make_unique<QSettings>(file, QSettings::IniFormat);
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("Tunemark"), QStringLiteral("Tunemark"));
}
