#pragma once

#include <string_view>

namespace core {

// How Open lyrics reads a chosen file. The file's name decides: a name ending in ".lrc" is read
// as LRC and one ending in ".txt" as plain text, in any case of letters; only a name with
// neither is read as the dialog's file-type entry says (`chosenInDialog`). A remembered entry
// must not turn an LRC file into text or empty the grid for a text file.
enum class LyricsFormat { Text, Lrc };

LyricsFormat lyricsFormatFor(std::string_view path, LyricsFormat chosenInDialog);

}  // namespace core
