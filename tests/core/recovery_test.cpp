// The recovery file: every value goes through unchanged, a damaged file is refused whole, the
// schedule writes within a few seconds of any change, and windows never take each other's file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "core/lyrics/text_file.h"
#include "core/session/recovery_record.h"
#include "core/session/recovery_schedule.h"
#include "core/session/recovery_store.h"

using namespace core;

namespace {

// Checks that a recovery record comes back the same after serializing and parsing, that changed
// bytes are refused, when the schedule calls for a write, and which files one store offers to
// another. sampleRecord builds the record that the parse and store tests compare whole, with line
// breaks, a zero byte and bytes that are not UTF-8 in it. The store tests get a fresh folder each,
// and there the life of a RecoveryStore object stands for the life of a window.
RecoveryRecord sampleRecord() {
    RecoveryRecord record;
    // The explicit length 9 counts "nul", the zero byte, "byte" and the carriage return. Without
    // it the string would end at the zero byte and the case would test nothing special.
    record.lines = {LyricRow{"[00:01.00]", "", "", "", "line\none"},
                    LyricRow{"", "", "", "", std::string("nul\0byte\r", 9)},
                    LyricRow{"[00:02.00]", "[00:03.00]", "", "", "\xd5\xe2 gb"}};
    record.songInfo = {"Title 12 x", "", "Album\n", "-500"};
    record.encoding = TextEncoding::Gb18030;
    record.layout.lineEnd = LineEnd::Lf;
    record.layout.lines = {{0, KeptLineKind::Title, "[ti:Title 12 x]"},
                           {2, KeptLineKind::Other, "[by:someone] "}};
    record.lyricsPath = "/home/u/lyrics/song 1.lrc";
    record.songPath = "/home/u/music/song 1.mp3";
    record.lastChangeMs = 1780000000123;
    return record;
}

TEST(RecoveryRecord, EveryValueComesBackUnchanged) {
    const RecoveryRecord record = sampleRecord();
    const auto back = parseRecovery(serializeRecovery(record));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, record);
    const auto empty = parseRecovery(serializeRecovery({}));
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(*empty, RecoveryRecord{});
}

TEST(RecoveryRecord, AFileCutShortOrDamagedAnywhereIsRefused) {
    const std::string bytes = serializeRecovery(sampleRecord());
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        EXPECT_FALSE(parseRecovery(bytes.substr(0, length))) << "cut at " << length;
    }
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        std::string damaged = bytes;
        // Flipping the lowest bit leaves a plausible neighbour, such as the digit 3 for a 2, so a
        // check of the file's shape alone would let some of these through.
        damaged[at] = static_cast<char>(damaged[at] ^ 0x01);
        EXPECT_FALSE(parseRecovery(damaged)) << "byte " << at;
    }
    EXPECT_FALSE(parseRecovery(bytes + "x"));
}

TEST(RecoverySchedule, WritesThreeSecondsAfterTheFirstChangeNotYetWritten) {
    RecoverySchedule schedule;
    EXPECT_FALSE(schedule.dueAtMs());
    schedule.changed(1000);
    schedule.changed(2500);  // typing goes on: the first change still decides
    EXPECT_EQ(schedule.dueAtMs(), 4000);
    EXPECT_FALSE(schedule.isDue(3999));
    EXPECT_TRUE(schedule.isDue(4000));
    schedule.written();
    EXPECT_FALSE(schedule.dueAtMs());
    // Changes every half second for a minute, checked every 100 ms: each write comes 3 s after
    // the oldest change it takes, never later.
    std::optional<int64_t> oldestUnwritten;
    int writes = 0;
    for (int64_t now = 10000; now <= 70000; now += 100) {
        // The change is reported before the due check of the same pass. At 13000 the write
        // therefore takes that change along with the one from 10000, and the next wait starts at
        // 13500.
        if (now % 500 == 0) {
            schedule.changed(now);
            if (!oldestUnwritten) oldestUnwritten = now;
        }
        if (schedule.isDue(now)) {
            EXPECT_EQ(now - *oldestUnwritten, 3000);
            schedule.written();
            oldestUnwritten.reset();
            ++writes;
        }
    }
    // Writes fall at 13000, 16500 and so on up to 69000, which makes 17 within the loop.
    EXPECT_GE(writes, 17);  // one every 3.5 s: 3 s, and the half second to the next change
}

class RecoveryStoreTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/tunemark-recovery-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        // Only named here, not created: the tests that write first rely on the store to make both
        // levels.
        folder_ = root_ + "/state/Tunemark";
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    std::size_t filesInFolder() const {
        // Opening a directory_iterator on a missing folder throws, so a folder that was not made
        // counts as empty.
        if (!std::filesystem::exists(folder_)) return 0;
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder_),
                                                      std::filesystem::directory_iterator()));
    }

    std::string root_;
    std::string folder_;
};

TEST_F(RecoveryStoreTest, RunningWindowsNeverOfferOrTakeEachOthersFile) {
    RecoveryStore first(folder_);
    RecoveryStore second(folder_);
    RecoveryRecord one = sampleRecord();
    RecoveryRecord two = sampleRecord();
    two.songInfo.title = "two";
    first.write(one);
    second.write(two);
    // Both stores live in one process, so a file name built from the process number alone would
    // collide here.
    EXPECT_NE(first.ownPath(), second.ownPath());
    EXPECT_TRUE(first.claimLeftRecoveries().empty());
    RecoveryStore third(folder_);
    EXPECT_TRUE(third.claimLeftRecoveries().empty());
    EXPECT_EQ(parseRecovery(readFileBytes(first.ownPath())), one);
    EXPECT_EQ(parseRecovery(readFileBytes(second.ownPath())), two);
}

TEST_F(RecoveryStoreTest, AFileLeftByAnEndedRunIsOfferedOnceAndDiscarded) {
    std::string leftPath;
    {
        RecoveryStore crashed(folder_);  // goes without removing its file, as a crash does
        crashed.write(sampleRecord());
        leftPath = crashed.ownPath();
    }
    // This store must outlive the check on meanwhile below, since its claim is what keeps the file
    // from being offered again.
    RecoveryStore next(folder_);
    std::vector<LeftRecovery> left = next.claimLeftRecoveries();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].path, leftPath);
    EXPECT_EQ(left[0].record, sampleRecord());
    // Claimed: a window starting meanwhile does not offer it too.
    RecoveryStore meanwhile(folder_);
    EXPECT_TRUE(meanwhile.claimLeftRecoveries().empty());
    next.discard(left[0]);
    // Counts whatever is in the folder, so a helper file left beside the discarded recovery would
    // fail the test too.
    EXPECT_EQ(filesInFolder(), 0u);
}

TEST_F(RecoveryStoreTest, RemoveLeavesNothingAndADamagedFileIsNeitherOfferedNorRemoved) {
    RecoveryStore store(folder_);
    store.write(sampleRecord());
    store.remove();
    EXPECT_EQ(filesInFolder(), 0u);
    // ofstream does not create folders, and the call does no harm if the folder is still there
    // from the write above.
    std::filesystem::create_directories(folder_);
    std::ofstream(folder_ + "/run-1-x.recovery") << "Tunemark recovery 1\n3 abc\n";
    RecoveryStore next(folder_);
    EXPECT_TRUE(next.claimLeftRecoveries().empty());
    EXPECT_TRUE(std::filesystem::exists(folder_ + "/run-1-x.recovery"));
}

TEST(RecoveryFolder, FollowsXdgStateHome) {
    const char* saved = std::getenv("XDG_STATE_HOME");
    // Copied into a string because a later setenv may invalidate the text getenv pointed to.
    // Afterwards the pointer serves only to tell an unset variable from a set one.
    const std::string restore = saved != nullptr ? saved : "";
    const char* savedHome = std::getenv("HOME");
    const std::string home = savedHome != nullptr ? savedHome : "";
    ::setenv("XDG_STATE_HOME", "/x/state", 1);
    EXPECT_EQ(defaultRecoveryFolder(), "/x/state/Tunemark");
    ::setenv("XDG_STATE_HOME", "relative", 1);  // not absolute: ignored, as the standard says
    ::setenv("HOME", "/home/u", 1);
    EXPECT_EQ(defaultRecoveryFolder(), "/home/u/.local/state/Tunemark");
    ::setenv("HOME", home.c_str(), 1);
    if (saved != nullptr) {
        ::setenv("XDG_STATE_HOME", restore.c_str(), 1);
    } else {
        ::unsetenv("XDG_STATE_HOME");
    }
}

}  // namespace
