#pragma once

#include <string>
#include <string_view>

#include "core/lyrics/lrc_document.h"
#include "core/lyrics/lyrics_row_limit.h"
#include "core/lyrics/text_file.h"

namespace core {

// Reads an LRC file into a document: the title, artist, album and offset header lines and a row
// for every other non-empty line, in file order. A row takes up to four tags from the start of
// its line (see LineTags) and the rest as its text, which may be empty; a line without a
// tag becomes a row of text alone, unless it is a header line. A later header line replaces an
// earlier one; a line with a tag can count as a header and as a row at once. Bytes are taken as
// they are, so a document that was saved reads back with the same rows.

// The document keeps `data` and its rows point into it. More than `maxRows` rows raise the
// IoError of throwTooManyLyricLines().
LrcDocument parseLrc(std::string data, std::size_t maxRows = kNoRowLimit);
// The same over bytes read from a file, which the document takes over.
LrcDocument parseLrc(FileBuffer data, std::size_t maxRows = kNoRowLimit);

// Reads the whole file first, so a failure (IoError) leaves the caller's document untouched.
LrcDocument readLrcFile(const std::string& path);

}  // namespace core
