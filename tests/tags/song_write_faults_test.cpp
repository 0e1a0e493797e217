// A song that cannot be written stays exactly as it was, and the user is told why.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/lyrics/io_error.h"
#include "core/songs/embedded_lyrics.h"
#include "tag_test_support.h"
#include "tags/safe_song_rewrite.h"
#include "tags/taglib_song_tags.h"

using namespace tagtest;

namespace {

// Shared by the tests that don't bring lyrics of their own.
const core::LyricsForSong kLyrics = core::lyricsForSong("[00:01.00]你好\n[00:02.00]world\n");

// The message of the error a write raises, or "" when it succeeded.
std::string writeError(const std::string& song, const core::LyricsForSong& lyrics = kLyrics) {
    try {
        tags::TagLibSongTags().writeLyrics(song, lyrics);
    } catch (const core::IoError& error) {
        return error.what();
    }
    return {};
}

// Each test gets its own copy of the fixture song in a new folder, so it may damage or delete
// either. original_ keeps the bytes as copied, and comparing against it shows that a failed write
// changed nothing.
class SongWriteFaults : public testing::Test {
protected:
    void SetUp() override {
        folder_ = makeTemporaryFolder();
        song_ = folder_ + "/song.mp3";
        copyFile(fixtureFolder() + "/song.mp3", song_);
        original_ = readBytes(song_);
    }
    void TearDown() override {
        ::chmod(folder_.c_str(), 0755);
        removeTree(folder_);
    }

    std::string folder_;
    std::string song_;
    std::string original_;
};

TEST_F(SongWriteFaults, AReadOnlySongIsLeftAlone) {
    // Renaming over a file needs write permission on its folder, not on the file, so the 0444 mode
    // by itself would not keep another file from taking the song's place.
    ASSERT_EQ(::chmod(song_.c_str(), 0444), 0);
    EXPECT_EQ(writeError(song_), "歌曲文件是只读的，不能写入!");
    EXPECT_EQ(readBytes(song_), original_);
    EXPECT_EQ(folderListing(folder_), "song.mp3\n");
}

TEST_F(SongWriteFaults, AGoneFolderIsNotFound) {
    removeTree(folder_);
    EXPECT_EQ(writeError(song_), "File not found");
}

TEST_F(SongWriteFaults, AFolderGoneWhileWritingFailsTheRename) {
    // Set inside the callback, so an IoError thrown before the callback ran cannot pass for the
    // failure wanted here.
    bool removed = false;
    EXPECT_THROW(
        tags::rewriteSongSafely(
            song_, [&](const std::string&) { removed = std::filesystem::remove_all(folder_) > 0; },
            [](const std::string&) {}),
        core::IoError);
    EXPECT_TRUE(removed);
}

TEST_F(SongWriteFaults, ASongReplacedWhileWritingIsNotOverwritten) {
    const std::string replacement = readBytes(fixtureFolder() + "/song.flac");
    const std::string message = [&] {
        try {
            tags::rewriteSongSafely(
                song_,
                [&](const std::string&) {
                    writeBytes(folder_ + "/other", replacement);
                    // The rename puts a different file at the song's path instead of changing the
                    // old one in place. It also uses up "other", so the listing below shows
                    // song.mp3 alone once the working copy is gone.
                    std::filesystem::rename(folder_ + "/other", song_);
                },
                [](const std::string&) {});
        } catch (const core::IoError& error) {
            return std::string(error.what());
        }
        return std::string();
    }();
    EXPECT_EQ(message, "写入时歌曲文件被别的程序改动或替换了，歌曲没有改动!");
    EXPECT_EQ(readBytes(song_), replacement);
    EXPECT_EQ(folderListing(folder_), "song.mp3\n");
}

TEST_F(SongWriteFaults, ACopyWhoseAudioChangedNeverReplacesTheSong) {
    const std::string message = [&] {
        try {
            tags::rewriteSongSafely(
                song_,
                [](const std::string& copy) {
                    std::string bytes = readBytes(copy);
                    // Flipping one bit keeps the length, so comparing sizes could not reveal the
                    // change.
                    bytes[bytes.size() / 2] ^= 0x01;  // a bit of a frame in the middle
                    writeBytes(copy, bytes);
                },
                [](const std::string&) {});
        } catch (const core::IoError& error) {
            return std::string(error.what());
        }
        return std::string();
    }();
    EXPECT_EQ(message, "写入后歌曲的音频数据与原来的不同，歌曲没有改动!");
    EXPECT_EQ(readBytes(song_), original_);
    EXPECT_EQ(folderListing(folder_), "song.mp3\n");
}

TEST_F(SongWriteFaults, AFileThatIsNoSongIsRefused) {
    // The name still ends in .mp3, so the refusal has to come from the content.
    writeBytes(song_, "just text, not audio\n");
    EXPECT_EQ(writeError(song_), "不支持在这种格式的歌曲里保存歌词!");
    EXPECT_EQ(readBytes(song_), "just text, not audio\n");
}

// A small file system of its own; needs the right to mount, as root in a container has.
class FullDisk : public SongWriteFaults {
protected:
    // Room for the song and `extra` bytes more.
    bool mountSmallDisk(std::size_t extra) {
        disk_ = folder_ + "/disk";
        std::filesystem::create_directory(disk_);
        // tmpfs rounds its size up to whole pages, so slightly more than `extra` can be free.
        const std::string options = "size=" + std::to_string(original_.size() + extra);
        if (::mount("tmpfs", disk_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            reason_ = std::string("cannot mount a small tmpfs: ") + std::strerror(errno);
            return false;
        }
        mounted_ = true;
        song_ = disk_ + "/song.mp3";
        writeBytes(song_, original_);
        return true;
    }
    void TearDown() override {
        // A mount point cannot be removed, so the unmount has to come before the base class
        // deletes the tree.
        if (mounted_) ::umount(disk_.c_str());
        SongWriteFaults::TearDown();
    }

    std::string disk_;
    std::string reason_;
    bool mounted_ = false;
};

TEST_F(FullDisk, NoRoomForTheCopyLeavesTheSong) {
    // About 16 KiB stay free beside the song, so a full copy fails to fit only while the fixture
    // song is larger than that.
    if (!mountSmallDisk(16 * 1024)) GTEST_SKIP() << reason_;
    EXPECT_EQ(writeError(song_), "Disk full");
    EXPECT_EQ(readBytes(song_), original_);
    EXPECT_EQ(folderListing(disk_), "song.mp3\n");
}

TEST_F(FullDisk, NoRoomForTheLongerTagLeavesTheSong) {
    // Room for the song, one whole copy and 64 KiB more, so it is the lyrics that overflow: each
    // line below takes 48 bytes in UTF-8, and 4000 of them make 192000 bytes against 65536.
    if (!mountSmallDisk(original_.size() + 64 * 1024)) GTEST_SKIP() << reason_;
    std::string lrc;
    for (int line = 0; line < 4000; ++line) lrc += "[00:01.00]很长很长的一行歌词 long line\n";
    EXPECT_EQ(writeError(song_, core::lyricsForSong(lrc)), "Disk full");
    EXPECT_EQ(readBytes(song_), original_);
    EXPECT_EQ(folderListing(disk_), "song.mp3\n");
}

}  // namespace
