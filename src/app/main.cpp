#include <QApplication>
#include <cstdio>

#include "app/application.h"
#include "app/command_line.h"
#include "app/embed_command.h"
#include "app/production_startup.h"
#include "app/translations.h"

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

// Writing lyrics into songs needs no display either.
int embedInTerminal(int argc, char** argv, const CommandLine& line) {
    QCoreApplication app(argc, argv);
    installTranslations();
    return runEmbedCommand(line);
}

}  // namespace

int main(int argc, char** argv) {
    const CommandLine line = parseCommandLine(argumentsOf(argc, argv));
    if (line.action == CommandLine::Action::Embed) return embedInTerminal(argc, argv, line);
    if (line.action != CommandLine::Action::Run) return answerInTerminal(argc, argv);

    QApplication app(argc, argv);
    prepareApplication();
    installTranslations();
    return runTunemark(productionStartupParts(line.files));
}
