#pragma once

#include <QByteArrayList>
#include <QString>
#include <string>
#include <vector>

// What the command line asks for. Parsed before any window or display is needed, so --help
// and --version work in a plain terminal.
struct CommandLine {
    enum class Action { Run, PrintAndExit, FailWithUsage, Embed };
    Action action = Action::Run;
    // FILE arguments, in order, as the system's bytes: a name need not be UTF-8.
    std::vector<std::string> files;
    std::string embedLyrics;  // Embed: the LRC file written into each song of `files`
    QString output;           // what to print for PrintAndExit (stdout) and FailWithUsage (stderr)
};

// `arguments` are the program's arguments as the system gives them, the program's name first.
// Every argument after "--", and every one that does not start with "-", names a file.
CommandLine parseCommandLine(const QByteArrayList& arguments);
