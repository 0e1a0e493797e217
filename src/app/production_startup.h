#pragma once

#include <QStringList>

#include "app/application.h"

// The parts the real program starts with: the audio engine, the real dialogs, and a failure
// told both on the terminal it was started from and in a box. The program and the start-up
// benchmark both start with these, so the benchmark measures what users get.
StartupParts productionStartupParts(const std::vector<std::string>& files = {});
