#pragma once

#include <string>
#include <string_view>

#include "lyrics/lrc_document.h"

// Reads an LRC file into a document: the title, artist, album and offset header lines and every
// lyric line (one to four time tags before a non-empty text), in file order. Other lines are
// dropped. A later header line replaces an earlier one; a line can count as a header and as a
// lyric line at once. Bytes are taken as they are.

LrcDocument parseLrc(std::string_view data);

// Reads the whole file first, so a failure (IoError) leaves the caller's document untouched.
LrcDocument readLrcFile(const std::string& path);
