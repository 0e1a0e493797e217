/*
 * Fills the start-up parts with factories, so no player or dialogs exist until the caller runs
 * them.
 */
#include "app/production_startup.h"

#include <QMessageBox>
#include <cstdio>

#include "app/audio_engine_loader.h"
#include "app/qt_dialogs.h"
#include "core/songs/deferred_audio_player.h"

StartupParts productionStartupParts(const std::vector<std::string>& files) {
    StartupParts parts;
    // The audio engine is loaded at the first Play, not before the window shows.
    parts.makePlayer = [] {
        return std::make_unique<core::DeferredAudioPlayer>(&loadInstalledAudioEngine);
    };
    parts.makeDialogs = [] { return std::make_unique<QtDialogs>(); };
    parts.reportStartupFailure = [](const QString& message) {
        // Printed before the box, which blocks until it is dismissed.
        std::fprintf(stderr, "tunemark: %s\n", message.toLocal8Bit().constData());
        // No parent, as a failed start may leave no window to sit over.
        QMessageBox::critical(nullptr, QStringLiteral("Application Error"), message);
    };
    parts.files = files;
    return parts;
}
