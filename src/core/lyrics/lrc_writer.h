#pragma once

#include <span>
#include <string>

#include "core/lyrics/file_layout.h"
#include "core/lyrics/lrc_document.h"

namespace core {

// Writes a document as an LRC file: the title, artist, album and offset header lines, always,
// then one line per lyric row with its cells joined in column order. Values are written exactly
// as they stand (no escaping, trimming or byte-order mark), so bytes that were never edited are
// saved as they were read.
//
// The layout of an opened file is followed: its other lines (such as "[by:]" or "[length:]")
// are written back where they stood among the rows, each box header where the file had it
// (its line unchanged while the box holds the value read from it), and every line ends as the
// file's did. Box headers the file lacked follow its last box header, or start a file without
// any, in the order title, artist, album, offset. A new document is written with CR LF.

std::string formatLrc(const LrcHeader& header, std::span<const LyricRow> rows,
                      const FileLayout& layout = {});
std::string formatLrc(const LrcDocument& document);

// Saves through a temporary file, so a failed save (IoError) leaves an existing file as it was.
void saveLrcFile(const std::string& path, const LrcHeader& header, std::span<const LyricRow> rows,
                 const FileLayout& layout = {});

}  // namespace core
