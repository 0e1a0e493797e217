#include "app/production_startup.h"

#include <QMessageBox>
#include <cstdio>

#include "app/qt_dialogs.h"
#include "audio/real_audio_player.h"

StartupParts productionStartupParts(const QStringList& files) {
    StartupParts parts;
    parts.makePlayer = [] { return std::make_unique<RealAudioPlayer>(); };
    parts.makeDialogs = [] { return std::make_unique<QtDialogs>(); };
    parts.reportStartupFailure = [](const QString& message) {
        std::fprintf(stderr, "tunemark: %s\n", message.toLocal8Bit().constData());
        QMessageBox::critical(nullptr, QStringLiteral("Application Error"), message);
    };
    parts.files = files;
    return parts;
}
