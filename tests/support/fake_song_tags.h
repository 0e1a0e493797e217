/*
 * Keeps song info and lyrics in maps that a test fills directly, and logs successful writes. A
 * write does not feed back into the lyrics map, so a later read still returns what the test put
 * there.
 */
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/lyrics/io_error.h"
#include "core/songs/song_tags.h"

// Song tags held in memory by song path; writes are recorded.
class FakeSongTags final : public core::SongTags {
public:
    std::map<std::string, core::SongInfo> info;
    std::map<std::string, core::StoredLyrics> lyrics;
    std::vector<std::pair<std::string, core::LyricsForSong>> writes;
    // While set, writeLyrics throws IoError with this text and records nothing.
    std::optional<std::string> failWritesWith;
    int infoReads = 0;

    core::SongInfo readInfo(const std::string& path) override {
        ++infoReads;
        // Looked up with find, since operator[] would add an entry for an unknown song.
        const auto found = info.find(path);
        return found == info.end() ? core::SongInfo{} : found->second;
    }
    core::StoredLyrics readLyrics(const std::string& path) override {
        const auto found = lyrics.find(path);
        return found == lyrics.end() ? core::StoredLyrics{} : found->second;
    }
    void writeLyrics(const std::string& path, const core::LyricsForSong& written) override {
        if (failWritesWith) throw core::IoError(*failWritesWith);
        writes.emplace_back(path, written);
    }
};
