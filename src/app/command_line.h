#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for. Parsed before any window or display is needed, so --help
// and --version work in a plain terminal.
struct CommandLine {
    enum class Action { Run, PrintAndExit, FailWithUsage, Embed };
    Action action = Action::Run;
    QStringList files;    // FILE arguments, in order
    QString embedLyrics;  // Embed: the LRC file written into each song of `files`
    QString output;       // what to print for PrintAndExit (stdout) and FailWithUsage (stderr)
};

// `arguments` includes the program name first, as QCoreApplication::arguments() gives it.
CommandLine parseCommandLine(const QStringList& arguments);
