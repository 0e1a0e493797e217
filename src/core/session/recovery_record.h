#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/lyrics/file_layout.h"
#include "core/lyrics/lrc_document.h"
#include "core/lyrics/text_encoding.h"

namespace core {

// Everything needed to give the user back unsaved lyrics after a crash: the document (lines,
// boxes, encoding, the kept lines of its file), the lyrics file it came from, the song, and
// when it was last changed (milliseconds since 1970, UTC).
struct RecoveryRecord {
    std::vector<LyricRow> lines;
    LrcHeader songInfo;
    TextEncoding encoding = TextEncoding::Utf8;
    FileLayout layout;
    std::string lyricsPath;
    std::string songPath;
    int64_t lastChangeMs = 0;
    bool operator==(const RecoveryRecord&) const = default;
};

// A recovery file: a first line naming the format, every value as its length and its bytes
// (so any byte goes through unchanged), and a checksum line, so a file cut short or damaged is
// refused as a whole rather than half restored.
std::string serializeRecovery(const RecoveryRecord& record);
// Nothing when `bytes` is not a whole, undamaged recovery file.
std::optional<RecoveryRecord> parseRecovery(std::string_view bytes);

}  // namespace core
