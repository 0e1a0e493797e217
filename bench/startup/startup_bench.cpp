// Tunemark's start-up exactly as main runs it, stopped once the main window has painted.
#include <QApplication>
#include <QMessageBox>

#include "app/application.h"
#include "app/audio_engine_loader.h"
#include "app/main_window/main_window.h"
#include "app/qt_dialogs.h"
#include "core/songs/deferred_audio_player.h"
#include "first_paint_probe.h"

using namespace core;

int main(int argc, char** argv) {
    FirstPaintProbe probe([](QObject* object) { return qobject_cast<TForm1*>(object) != nullptr; });
    QApplication app(argc, argv);
    app.installEventFilter(&probe);
    prepareApplication();
    StartupParts parts;
    // The audio engine is loaded at the first Play, not before the window shows.
    parts.makePlayer = [] {
        return std::make_unique<DeferredAudioPlayer>(&loadInstalledAudioEngine);
    };
    parts.makeDialogs = [] { return std::make_unique<QtDialogs>(); };
    parts.reportStartupFailure = [](const QString& message) {
        QMessageBox::critical(nullptr, QStringLiteral("Application Error"), message);
    };
    const int code = runTunemark(parts);
    probe.report("tunemark");
    return code;
}
