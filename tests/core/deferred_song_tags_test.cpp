// The deferred song tags: nothing made before the first use, one set of tags for the run, and
// a failed creation reported as a file error that the next use retries.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/lyrics/io_error.h"
#include "core/songs/deferred_song_tags.h"

using namespace core;

namespace {

// Answers are made from the path, so a result also proves that the right path was passed on. The
// last write is kept as one string of path and LRC text.
class FixedTags final : public SongTags {
public:
    SongInfo readInfo(const std::string& songPath) override {
        return {"title of " + songPath, "", ""};
    }
    StoredLyrics readLyrics(const std::string& songPath) override {
        return {"lyrics of " + songPath, {}};
    }
    void writeLyrics(const std::string& songPath, const LyricsForSong& lyrics) override {
        written = songPath + ": " + lyrics.lrcText;
    }
    std::string written;
};

struct CountingFactory {
    int made = 0;
    int failuresLeft = 0;
    // Points to the tags without owning them, so it may be read only while the DeferredSongTags
    // that received them is alive.
    FixedTags* last = nullptr;

    DeferredSongTags::Factory factory() {
        return [this]() -> std::unique_ptr<SongTags> {
            // Counts failed attempts as well, which is why one failure and one success give 2.
            ++made;
            if (failuresLeft > 0) {
                --failuresLeft;
                throw IoError("libtag.so.1: cannot open shared object file");
            }
            auto tags = std::make_unique<FixedTags>();
            // Taken before the return hands ownership to the caller.
            last = tags.get();
            return tags;
        };
    }
};

}  // namespace

// Reading info, reading lyrics and writing go through the same object, so three different uses
// leave the count at 1.
TEST(DeferredSongTags, makes_the_tags_at_the_first_use_and_keeps_them) {
    CountingFactory source;
    DeferredSongTags tags(source.factory());
    EXPECT_EQ(source.made, 0);
    EXPECT_FALSE(tags.created());
    EXPECT_EQ(tags.readInfo("a.mp3").title, "title of a.mp3");
    EXPECT_EQ(tags.readLyrics("b.mp3").text, "lyrics of b.mp3");
    tags.writeLyrics("c.mp3", {"[00:01.00]x", "x", {}});
    EXPECT_EQ(source.made, 1);
    // Stops the test before the next line would follow a null pointer.
    ASSERT_NE(source.last, nullptr);
    EXPECT_EQ(source.last->written, "c.mp3: [00:01.00]x");
}

TEST(DeferredSongTags, failed_creation_is_a_file_error_and_the_next_use_tries_again) {
    CountingFactory source;
    source.failuresLeft = 1;
    DeferredSongTags tags(source.factory());
    try {
        // A write returns nothing, so an exception is the only way its caller can learn that the
        // lyrics were not stored.
        tags.writeLyrics("a.mp3", {});
        FAIL() << "the write went nowhere without an error";
    } catch (const IoError& error) {
        // The factory's own message must survive, because it names the library that could not be
        // opened.
        EXPECT_NE(std::string(error.what()).find("libtag.so.1"), std::string::npos);
    }
    EXPECT_FALSE(tags.created());
    EXPECT_EQ(tags.readInfo("a.mp3").title, "title of a.mp3");
    EXPECT_EQ(source.made, 2);
}

// An empty pointer must end in IoError at the first use rather than being called through.
TEST(DeferredSongTags, factory_that_makes_nothing_is_a_file_error) {
    DeferredSongTags tags([] { return std::unique_ptr<SongTags>(); });
    EXPECT_THROW(tags.readLyrics("a.mp3"), IoError);
}
