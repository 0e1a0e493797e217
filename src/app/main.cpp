#include <QCoreApplication>
#include <cstdio>

#include "app/application.h"
#include "app/command_line.h"
#include "app/embed_command.h"
#include "app/production_startup.h"
#include "app/startup_heap.h"
#include "app/translations.h"
#include "app/window_system.h"

namespace {

// The arguments as the system's bytes: a file name need not be valid in any encoding.
QByteArrayList argumentsOf(int argc, char** argv) {
    QByteArrayList arguments;
    for (int i = 0; i < argc; ++i) arguments << QByteArray(argv[i]);
    return arguments;
}

// --help, --version and a wrong option answer in the terminal and need no display.
int answerInTerminal(const QByteArrayList& arguments, char* programName) {
    int qtArgumentCount = 1;
    char* qtArguments[] = {programName, nullptr};
    QCoreApplication app(qtArgumentCount, qtArguments);
    installTranslations();
    const CommandLine line = parseCommandLine(arguments);
    const bool failed = line.action == CommandLine::Action::FailWithUsage;
    std::fputs(line.output.toLocal8Bit().constData(), failed ? stderr : stdout);
    return failed ? 2 : 0;
}

// Writing lyrics into songs needs no display either.
int embedInTerminal(const QByteArrayList& arguments, char* programName) {
    int qtArgumentCount = 1;
    char* qtArguments[] = {programName, nullptr};
    QCoreApplication app(qtArgumentCount, qtArguments);
    installTranslations();
    return runEmbedCommand(parseCommandLine(arguments));
}

}  // namespace

int main(int argc, char** argv) {
    const QByteArrayList arguments = argumentsOf(argc, argv);
    char fallbackName[] = "tunemark";
    char* programName = argc > 0 && argv[0] != nullptr ? argv[0] : fallbackName;
    const CommandLine line = parseCommandLine(arguments);
    if (line.action == CommandLine::Action::Embed) return embedInTerminal(arguments, programName);
    if (line.action != CommandLine::Action::Run) return answerInTerminal(arguments, programName);

    // Only the window's start-up gains from it; the terminal's answers need no ready heap.
    prepareStartupHeap();
    const std::unique_ptr<QApplication> app = connectToDisplay(programName);
    prepareApplication();
    installTranslations();
    return runTunemark(productionStartupParts(line.files));
}
