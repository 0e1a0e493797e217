// The peak cache: a song opened again finds its peaks, and any file that does not belong to the
// song as it is now (changed, cut short, damaged, from another song) is a miss, never a crash.
#include "core/waveform/peak_cache.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using namespace core;

namespace fs = std::filesystem;

namespace {

constexpr int kPerColumn = 64;

// 1000 frames of a song at 8 kHz: 16 columns, the last of 40 frames.
std::shared_ptr<SongPeaks> madePeaks() {
    auto peaks = std::make_shared<SongPeaks>(8000, 1000, kPerColumn);
    std::vector<PeakPair> values(peaks->columnCount());
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Each column gets values of its own, from {0, 0.01} in column 0 to {-0.75, 0.61} in
        // column 15, so columns that are lost, shifted or have low and high swapped are noticed.
        values[i] = {-0.05f * float(i), 0.04f * float(i) + 0.01f};
    }
    // All 16 columns go in with one call from column 0, which makes the peaks complete; store()
    // refuses them otherwise.
    peaks->publish(0, values.data(), values.size());
    return peaks;
}

// Compares floats exactly, since peaks must come back unrounded. The column counts are asserted
// before the loop because it indexes both sides by the same i.
void expectSamePeaks(const SongPeaks& got, const SongPeaks& want) {
    ASSERT_TRUE(got.complete());
    EXPECT_EQ(got.sampleRate(), want.sampleRate());
    EXPECT_EQ(got.frames(), want.frames());
    ASSERT_EQ(got.columnCount(), want.columnCount());
    for (std::size_t i = 0; i < got.columnCount(); ++i) {
        EXPECT_EQ(got.column(i).low, want.column(i).low) << "column " << i;
        EXPECT_EQ(got.column(i).high, want.column(i).high) << "column " << i;
    }
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void putFile(const std::string& path, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and a
    // load right after sees all the bytes.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Gives each test a temporary folder of its own, so that no cache file from one test can serve
// another.
class PeakCacheTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tunemark-peaks-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        // Removing entries needs write permission on the root. Errors go into `ignored`, so
        // cleaning up neither throws nor fails a test.
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(root_, ignored);
    }

    std::string path(const std::string& name) const { return (root_ / name).string(); }

    fs::path root_;
    const PeakCacheKey key_{"/music/song.mp3", 5'760'000, 1'700'000'000'123'456'789, kPerColumn};
};

TEST_F(PeakCacheTest, keeps_a_songs_peaks_for_its_next_opening) {
    // The folder does not exist yet: it is made.
    const PeakCache cache(path("cache/Tunemark"));
    const auto peaks = madePeaks();
    ASSERT_TRUE(cache.store(key_, *peaks));
    const auto loaded = cache.load(key_);
    ASSERT_NE(loaded, nullptr);
    expectSamePeaks(*loaded, *peaks);
    // Written through a temporary file renamed into place: only the song's file is left.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path("cache/Tunemark"))) {
        names.push_back(entry.path().filename().string());
    }
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(path("cache/Tunemark/") + names[0], cache.fileFor(key_.path));
}

TEST_F(PeakCacheTest, misses_for_a_song_that_is_not_as_it_was) {
    const PeakCache cache(path("cache"));
    ASSERT_TRUE(cache.store(key_, *madePeaks()));
    struct Case {
        const char* what;
        std::function<void(PeakCacheKey&)> change;
    };
    const Case cases[] = {
        {"size changed", [](PeakCacheKey& k) { k.size += 1; }},
        {"modified since", [](PeakCacheKey& k) { k.modifiedNs += 1; }},
        {"other column size", [](PeakCacheKey& k) { k.framesPerColumn = 128; }},
    };
    // Each case changes one field and leaves the path alone. fileFor() takes only the path, so the
    // load is pointed at the stored file and must refuse it by what it holds.
    for (const Case& c : cases) {
        PeakCacheKey changed = key_;
        c.change(changed);
        EXPECT_EQ(cache.load(changed), nullptr) << c.what;
    }
    // Another song whose file name would be the same one: the path inside tells them apart.
    PeakCacheKey other = key_;
    other.path = "/music/other.mp3";
    // Puts the first song's bytes under the other song's file name. Size, time and column size
    // still match, so only the path can cause the miss.
    putFile(cache.fileFor(other.path), fileBytes(cache.fileFor(key_.path)));
    EXPECT_EQ(cache.load(other), nullptr);
    EXPECT_NE(cache.load(key_), nullptr) << "the song's own file still serves";
}

TEST_F(PeakCacheTest, ignores_a_damaged_or_cut_file) {
    const PeakCache cache(path("cache"));
    ASSERT_TRUE(cache.store(key_, *madePeaks()));
    const std::string file = cache.fileFor(key_.path);
    const std::string good = fileBytes(file);
    // The layout the damage below relies on: 56 fixed bytes, then the song's path, then the
    // columns. With the 15 characters of /music/song.mp3 the columns start at byte 71. A change of
    // the format must be followed here and in the offsets below.
    const std::size_t header = 56;
    const std::size_t columnsStart = header + key_.path.size();
    struct Case {
        const char* what;
        std::function<std::string(std::string)> damage;
    };
    const Case cases[] = {
        {"empty", [](std::string) { return std::string(); }},
        {"cut in the header", [](std::string b) { return b.substr(0, 20); }},
        {"cut in the path", [&](std::string b) { return b.substr(0, header + 3); }},
        {"one byte short", [](std::string b) { return b.substr(0, b.size() - 1); }},
        {"a byte too many", [](std::string b) { return b + '\0'; }},
        {"a column changed",
         [&](std::string b) {
             // Flips one bit in the column data. Length and header stay right, so the miss must
             // come from a check of the contents.
             b[columnsStart + 9] ^= 0x10;
             return b;
         }},
        {"wrong magic",
         [](std::string b) {
             b[0] = 'X';
             return b;
         }},
        {"other format version",
         [](std::string b) {
             b[8] ^= 1;
             return b;
         }},
        // Frames far beyond what the file holds: refused before anything that size is made.
        {"frames claimed huge",
         [](std::string b) {
             // Byte 6 of the frame count at offset 40, lowest byte first: 0x7f there adds 127 *
             // 2^48, about 3.6e16 frames, and the number stays positive.
             b[40 + 6] = 0x7f;
             return b;
         }},
        {"frames negative",
         [](std::string b) {
             // Byte 7 is the highest one, so 0x80 sets the sign bit.
             b[40 + 7] = char(0x80);
             return b;
         }},
        {"no sample rate",
         [](std::string b) {
             std::fill_n(b.begin() + 16, 4, '\0');
             return b;
         }},
        {"path length beyond the file",
         [](std::string b) {
             std::fill_n(b.begin() + 20, 4, char(0xff));
             return b;
         }},
    };
    for (const Case& c : cases) {
        putFile(file, c.damage(good));
        EXPECT_EQ(cache.load(key_), nullptr) << c.what;
    }
    // Shows that the misses came from the damage and not from the key or the cache object.
    putFile(file, good);
    EXPECT_NE(cache.load(key_), nullptr) << "the good file again";
}

TEST_F(PeakCacheTest, a_folder_that_cannot_be_written_only_loses_the_cache) {
    putFile(path("a file"), "not a folder");
    // A folder cannot be made below a plain file, whoever runs the test, so store() fails here for
    // root too.
    const PeakCache underFile(path("a file/Tunemark"));
    EXPECT_FALSE(underFile.store(key_, *madePeaks()));
    EXPECT_EQ(underFile.load(key_), nullptr);

    const PeakCache off("");
    EXPECT_FALSE(off.store(key_, *madePeaks()));
    EXPECT_EQ(off.load(key_), nullptr);

    // Incomplete peaks are not kept: the next opening reads them whole.
    const PeakCache cache(path("cache"));
    SongPeaks partial(8000, 1000, kPerColumn);
    const PeakPair one{-0.5f, 0.5f};
    partial.publish(0, &one, 1);
    EXPECT_FALSE(cache.store(key_, partial));
}

TEST_F(PeakCacheTest, a_folder_without_write_permission_only_loses_the_cache) {
    // Root is not held back by permission bits, so the store below would succeed.
    if (::geteuid() == 0) GTEST_SKIP() << "this user writes into every folder";
    fs::create_directory(path("locked"));
    fs::permissions(path("locked"), fs::perms::owner_read | fs::perms::owner_exec);
    const PeakCache locked(path("locked"));
    EXPECT_FALSE(locked.store(key_, *madePeaks()));
}

TEST_F(PeakCacheTest, key_follows_the_files_size_and_modification_time) {
    const std::string song = path("song.mp3");
    putFile(song, "0123456789");
    const auto first = peakCacheKeyOf(song, kPerColumn);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size, 10);
    EXPECT_EQ(first->framesPerColumn, kPerColumn);

    // The first entry is the access time, left alone by UTIME_OMIT; the second sets the
    // modification time to 1'600'000'000 s and 5 ns. The odd 5 ns shows below whether the key
    // keeps full nanoseconds.
    const timespec times[2] = {{0, UTIME_OMIT}, {1'600'000'000, 5}};
    ASSERT_EQ(::utimensat(AT_FDCWD, song.c_str(), times, 0), 0);
    const auto touched = peakCacheKeyOf(song, kPerColumn);
    ASSERT_TRUE(touched);
    EXPECT_EQ(touched->modifiedNs, 1'600'000'000'000'000'005);
    EXPECT_NE(touched, first);

    EXPECT_FALSE(peakCacheKeyOf(path("missing.mp3"), kPerColumn));
    EXPECT_FALSE(peakCacheKeyOf(root_.string(), kPerColumn)) << "a folder";
}

TEST(PeakCacheFolder, is_under_the_users_cache_folder) {
    const char* saved = std::getenv("XDG_CACHE_HOME");
    // Copied because setenv may overwrite the text getenv pointed to. After this, `saved` only
    // tells whether the variable was set, so an unset one is removed again at the end and not left
    // empty.
    const std::string kept = saved ? saved : "";
    ::setenv("XDG_CACHE_HOME", "/somewhere/cache", 1);
    EXPECT_EQ(defaultPeakCacheFolder(), "/somewhere/cache/Tunemark");
    // A relative setting is not a place: the home folder's default is.
    ::setenv("XDG_CACHE_HOME", "cache", 1);
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        EXPECT_EQ(defaultPeakCacheFolder(), std::string(home) + "/.cache/Tunemark");
    }
    if (saved) {
        ::setenv("XDG_CACHE_HOME", kept.c_str(), 1);
    } else {
        ::unsetenv("XDG_CACHE_HOME");
    }
}

}  // namespace
