#include "lyrics/lyrics_file.h"

#include "lyrics/text_file.h"

std::string readLyricsFile(const std::string& path) {
    return readFileBytes(path, kMaxLyricsFileBytes);
}
