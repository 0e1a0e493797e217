#include <QApplication>
#include <QMessageBox>

#include "app/application.h"
#include "app/qt_dialogs.h"
#include "playback/real_audio_player.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    prepareApplication();
    StartupParts parts;
    parts.makePlayer = [] { return std::make_unique<RealAudioPlayer>(); };
    parts.makeDialogs = [] { return std::make_unique<QtDialogs>(); };
    parts.reportStartupFailure = [](const QString& message) {
        QMessageBox::critical(nullptr, QStringLiteral("Application Error"), message);
    };
    return runTunemark(parts);
}
