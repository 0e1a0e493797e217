#pragma once

#include <span>
#include <string>

#include "core/lyrics/lrc_document.h"

namespace core {

// Writes a document as an LRC file: the title, artist, album and offset header lines, always
// and in this order, then one line per lyric row with its cells joined in column order. Every
// line ends with CR LF. Values are written exactly as they stand (no escaping, trimming or
// byte-order mark), so bytes that were never edited are saved as they were read.

std::string formatLrc(const LrcHeader& header, std::span<const LyricRow> rows);
inline std::string formatLrc(const LrcDocument& document) {
    return formatLrc(document.header, document.rows);
}

// Saves through a temporary file, so a failed save (IoError) leaves an existing file as it was.
void saveLrcFile(const std::string& path, const LrcHeader& header, std::span<const LyricRow> rows);

}  // namespace core
