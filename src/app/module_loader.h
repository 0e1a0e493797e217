#pragma once

#include <string>

// The modules the application loads after its window shows (the audio engine, the song tags),
// so the libraries behind them stay out of the start-up.

// The entry point `symbol` of the module at `modulePath`. The module is loaded once and never
// closed: the objects made by its entry points live in its code. Empty, with the loader's
// reason in `failure`, when the module is missing or broken.
void* moduleEntry(const std::string& modulePath, const char* symbol, std::string& failure);

// Where a program in `programFolder` finds the module file `fileName`: a fixed place relative
// to it, the same in the build tree as when installed.
std::string modulePathFrom(const std::string& programFolder, const std::string& fileName);

// The module file `fileName` of the running program; empty when the program's own path is
// unknown.
std::string installedModulePath(const std::string& fileName);
