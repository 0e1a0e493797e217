#pragma once

#include <QApplication>
#include <memory>

// Connects to the display through Qt. Qt sees only the program's name, never the command
// line: the program's own options are parsed before, and every other argument names a file
// (`tunemark -- -reverse` opens a file called "-reverse" and leaves the window as it is).
// When no display can be reached, Qt would abort with a core dump; this says why on standard
// error and ends the process with exit code 1 instead.
std::unique_ptr<QApplication> connectToDisplay(char* programName);
