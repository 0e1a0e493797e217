#include <QApplication>
#include <QMessageBox>
#include <cstdio>

#include "app/application.h"
#include "app/audio_engine_loader.h"
#include "app/command_line.h"
#include "app/qt_dialogs.h"
#include "app/translations.h"
#include "core/songs/deferred_audio_player.h"

using namespace core;

namespace {

QStringList argumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// --help, --version and a wrong option answer in the terminal and need no display.
int answerInTerminal(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    installTranslations();
    const CommandLine line = parseCommandLine(QCoreApplication::arguments());
    const bool failed = line.action == CommandLine::Action::FailWithUsage;
    std::fputs(line.output.toLocal8Bit().constData(), failed ? stderr : stdout);
    return failed ? 2 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const CommandLine line = parseCommandLine(argumentsOf(argc, argv));
    if (line.action != CommandLine::Action::Run) return answerInTerminal(argc, argv);

    QApplication app(argc, argv);
    prepareApplication();
    installTranslations();
    StartupParts parts;
    // The audio engine is loaded at the first Play, not before the window shows.
    parts.makePlayer = [] {
        return std::make_unique<DeferredAudioPlayer>(&loadInstalledAudioEngine);
    };
    parts.makeDialogs = [] { return std::make_unique<QtDialogs>(); };
    parts.reportStartupFailure = [](const QString& message) {
        std::fprintf(stderr, "tunemark: %s\n", message.toLocal8Bit().constData());
        QMessageBox::critical(nullptr, QStringLiteral("Application Error"), message);
    };
    parts.files = line.files;
    return runTunemark(parts);
}
