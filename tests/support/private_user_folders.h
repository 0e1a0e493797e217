#pragma once

#include <QString>

// Every widget test program runs with its own per-user folders (settings, caches, data, state)
// in a temporary folder, set up before main() and removed at exit: whatever Qt saves there,
// such as the file dialogs' history in QtProject.conf, stays out of the tester's home.
QString privateUserFolder();
