// Lyrics written into real songs of every format, read back by readers independent of TagLib.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "core/songs/embedded_lyrics.h"
#include "tag_test_support.h"
#include "tags/taglib_song_tags.h"

using namespace tagtest;

namespace {

// Chinese lines, a word-timed line, a line of two times and a millisecond tag.
const std::string kLrc =
    "[ti:测试歌曲]\r\n[ar:Tunemark]\r\n[al:]\r\n[offset:0]\r\n"
    "[00:01.00]第一行 你好\r\n"
    "[00:02.50]<00:02.50>Word <00:03.00>timed <00:03.40>行\r\n"
    "[00:04.00][00:06.00]重复的一行\r\n"
    "[00:05.123]ms line\r\n";

struct FormatCase {
    const char* name;
    const char* file;
    bool id3;  // lyrics in ID3v2 (USLT and SYLT); otherwise Vorbis comments
};

const FormatCase kFormats[] = {
    {"mp3", "song.mp3", true},    {"flac", "song.flac", false}, {"ogg_vorbis", "song.ogg", false},
    {"opus", "song.opus", false}, {"wav", "song.wav", true},
};

std::string name(const testing::TestParamInfo<FormatCase>& info) {
    return info.param.name;
}

void PrintTo(const FormatCase& format, std::ostream* out) {
    *out << format.name;
}

// SYLT entries as read_tags.py writes them.
std::string syltLines(const std::vector<core::TimedText>& entries) {
    std::string lines;
    static const char* const kHex = "0123456789abcdef";
    for (const core::TimedText& entry : entries) {
        lines += std::to_string(entry.timeMs) + "\t";
        for (const char c : entry.text) {
            lines += kHex[static_cast<unsigned char>(c) >> 4];
            lines += kHex[static_cast<unsigned char>(c) & 15];
        }
        lines += "\n";
    }
    return lines;
}

// kid3-cli's LRC export of a SYLT frame: a line per entry, CR LF, the time in hundredths. Its
// export writes Latin-1, so any other character comes out as "?".
std::string kid3Lines(const std::vector<core::TimedText>& entries) {
    std::string lines;
    for (const core::TimedText& entry : entries) {
        char time[16];
        std::snprintf(time, sizeof time, "[%02u:%02u.%02u]", entry.timeMs / 60000,
                      entry.timeMs / 1000 % 60, entry.timeMs % 1000 / 10);
        lines += time;
        for (std::size_t i = 0; i < entry.text.size();) {
            const auto c = static_cast<unsigned char>(entry.text[i]);
            const std::size_t width = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            if (c == '\n') {
            } else if (width == 1) {
                lines += entry.text[i];
            } else {
                lines += '?';
            }
            i += width;
        }
        lines += "\r\n";
    }
    return lines;
}

// kid3-cli's LRC export of the song's SYLT frame. Kid3 puts the song's title, artist and
// album first, as header lines.
std::string kid3SyltExport(const std::string& song) {
    const std::string folder = makeTemporaryFolder();
    const std::string lrc = folder + "/kid3.lrc";
    run("HOME=" + quoted(folder) + " XDG_CONFIG_HOME=" + quoted(folder) +
        " LC_ALL=C.UTF-8 kid3-cli -c " + quoted("get SYLT:'" + lrc + "'") + " " + quoted(song) +
        " >/dev/null");
    std::string exported = readBytes(lrc);
    removeTree(folder);
    return exported;
}

class SongTagsTable : public testing::TestWithParam<FormatCase> {
protected:
    void SetUp() override {
        folder_ = makeTemporaryFolder();
        song_ = folder_ + "/" + GetParam().file;
        copyFile(fixtureFolder() + "/" + GetParam().file, song_);
        ::chmod(song_.c_str(), 0640);
    }
    void TearDown() override { removeTree(folder_); }

    std::string folder_;
    std::string song_;
};

TEST_P(SongTagsTable, WrittenLyricsReadBackByteForByteAndTheAudioStays) {
    const FormatCase& format = GetParam();
    const std::string audioBefore = decodedAudioHash(song_);
    const core::LyricsForSong lyrics = core::lyricsForSong(kLrc);

    tags::TagLibSongTags tags;
    tags.writeLyrics(song_, lyrics);

    EXPECT_EQ(mutagenValue(song_, "lyrics"), lyrics.lrcText);
    EXPECT_EQ(mutagenValue(song_, "title"), "Old Title");  // other tags stay
    if (format.id3) {
        EXPECT_EQ(mutagenValue(song_, "id3version"), "2.4");
        EXPECT_EQ(mutagenValue(song_, "sylt"), syltLines(lyrics.synced));
        EXPECT_EQ(kid3SyltExport(song_),
                  "[ti:Old Title]\r\n[ar:Old Artist]\r\n[al:Old Album]\r\n\r\n" +
                      kid3Lines(lyrics.synced));
    } else {
        EXPECT_EQ(mutagenValue(song_, "plain"), lyrics.plainText);
    }
    EXPECT_EQ(decodedAudioHash(song_), audioBefore);

    // Our own reader gives the grid the lyrics that were written.
    const core::StoredLyrics stored = tags.readLyrics(song_);
    EXPECT_EQ(core::storedLrcText(stored), lyrics.lrcText);
    EXPECT_EQ(tags.readInfo(song_).title, "Old Title");

    struct stat info {};
    ASSERT_EQ(::stat(song_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(folderListing(folder_), std::string(format.file) + "\n");  // no copy left
}

TEST_P(SongTagsTable, WritingAgainReplacesTheLyricsInsteadOfAddingMore) {
    tags::TagLibSongTags tags;
    tags.writeLyrics(song_, core::lyricsForSong("[00:01.00]first\n"));
    const core::LyricsForSong second = core::lyricsForSong("[00:02.00]第二\n");
    tags.writeLyrics(song_, second);
    EXPECT_EQ(mutagenValue(song_, "lyrics"), second.lrcText);
    if (GetParam().id3) {
        EXPECT_EQ(mutagenValue(song_, "sylt"), syltLines(second.synced));
    }
    EXPECT_EQ(core::storedLrcText(tags.readLyrics(song_)), second.lrcText);
}

INSTANTIATE_TEST_SUITE_P(SongTags, SongTagsTable, testing::ValuesIn(kFormats), name);

}  // namespace
