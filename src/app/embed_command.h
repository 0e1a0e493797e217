#pragma once

#include "app/command_line.h"

// `tunemark --embed LYRICS.lrc SONG...`: writes the lyrics into each song without a window.
// One line per song: written ones on standard output, failed ones with the reason on standard
// error. 0 when every song was written, 1 otherwise.
int runEmbedCommand(const CommandLine& line);
