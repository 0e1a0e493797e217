// The song tags as the application loads them at their first use: the module, by its built
// path. A missing module is a clean file error, not a crash.
#include <gtest/gtest.h>

#include <string>

#include "app/module_loader.h"
#include "app/song_tags_loader.h"
#include "core/lyrics/io_error.h"
#include "tags/tag_test_support.h"

using namespace core;

TEST(SongTagsModule, loaded_module_reads_and_writes_a_songs_lyrics) {
    const std::string folder = tagtest::makeTemporaryFolder();
    const std::string song = folder + "/song.mp3";
    tagtest::copyFile(tagtest::fixtureFolder() + "/song.mp3", song);
    const std::unique_ptr<SongTags> tags = loadSongTags(TUNEMARK_SONG_TAGS_MODULE);
    ASSERT_NE(tags, nullptr);
    EXPECT_EQ(tags->readInfo(song).title, "Old Title");
    tags->writeLyrics(song, {"[00:01.00]你好", "你好", {{1000, "你好"}}});
    const StoredLyrics stored = tags->readLyrics(song);
    EXPECT_EQ(stored.text, "[00:01.00]你好");
    EXPECT_EQ(stored.synced, (std::vector<TimedText>{{1000, "你好"}}));
    // The module's errors are caught by their type here, across the module's border.
    EXPECT_THROW(tags->writeLyrics(folder + "/no such song.mp3", {"x", "x", {}}), IoError);
    tagtest::removeTree(folder);
}

TEST(SongTagsModule, missing_module_is_a_file_error_that_names_it) {
    const std::string missing = std::string(TUNEMARK_SONG_TAGS_MODULE) + ".missing";
    try {
        loadSongTags(missing);
        FAIL() << "a missing module loaded";
    } catch (const IoError& error) {
        EXPECT_NE(std::string(error.what()).find(missing), std::string::npos) << error.what();
    }
}

TEST(SongTagsModule, program_finds_the_module_beside_the_audio_engine) {
    // The program's own folder in the build tree, laid out as when installed.
    const std::string path = modulePathFrom(TUNEMARK_PROGRAM_FOLDER, "tunemark-tags.so");
    EXPECT_NE(loadSongTags(path), nullptr) << path;
    const std::string running = installedModulePath("tunemark-tags.so");
    EXPECT_EQ(running.substr(0, 1), "/");
    EXPECT_NE(running.find("/tunemark/tunemark-tags.so"), std::string::npos) << running;
}
