#include "core/timing/preview_tick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "core/timing/preview_loader.h"
#include "core/timing/time_text.h"
#include "preview_test_support.h"

using namespace core;

namespace {

struct Tick {
    int32_t positionMs;
    std::optional<std::string> caption;  // nullopt: the banner keeps its text
};

struct TickCase {
    const char* name;
    std::string file;
    std::vector<Tick> ticks;
};

void PrintTo(const TickCase& c, std::ostream* out) {
    *out << c.name;
}

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
const std::nullopt_t kKeeps = std::nullopt;

const std::string kHelloWorld = crlfFile({"[00:12.34]Hello", "[00:15.00]World"});

const TickCase kTickCases[] = {
    {"ShowsEachLine300MsBeforeItsTime",
     kHelloWorld,
     {{0, kKeeps},
      {12040, kKeeps},
      {12041, "Hello"},
      {12100, kKeeps},
      {14700, kKeeps},
      {14701, "World"},
      {20000, kKeeps}}},
    {"PositiveOffsetShowsEarlier",
     crlfFile({"[offset:500]", "[00:12.34]Hello", "[00:15.00]World"}),
     {{11540, kKeeps}, {11541, "Hello"}, {14200, kKeeps}, {14201, "World"}}},
    {"NegativeOffsetShowsLater",
     crlfFile({"[offset:-500]", "[00:12.34]Hello", "[00:15.00]World"}),
     {{12540, kKeeps}, {12541, "Hello"}, {15200, kKeeps}, {15201, "World"}}},
    {"SeekForwardShowsTheLastPassedInFileOrder",
     crlfFile({"[00:01.00]A", "[00:05.00]B", "[00:03.00]C", "[00:20.00]D"}),
     {{0, kKeeps}, {10000, "C"}, {10100, kKeeps}, {19701, "D"}}},
    // A seek back replays a passage: its lines show again at their times.
    {"SeekBackShowsThePassageAgain",
     crlfFile({"[00:01.00]A", "[00:02.00]B", "[00:03.00]C"}),
     {{2500, "B"}, {500, kKeeps}, {700, kKeeps}, {701, "A"}, {1701, "B"}, {2701, "C"}}},
    // A tag at the new position itself is not after it: its line is not shown again.
    {"SeekBackRearmsOnlyTagsAfterTheNewPosition",
     crlfFile({"[00:01.00]A", "[00:02.00]B", "[00:03.00]C"}),
     {{2500, "B"}, {1000, kKeeps}, {1700, kKeeps}, {1701, "B"}, {2701, "C"}}},
    {"SeekBackJustBeforeATagShowsItAtOnce",
     crlfFile({"[00:01.00]A", "[00:02.00]B"}),
     {{2500, "B"}, {1900, "B"}, {2000, kKeeps}}},
    {"SeekBackCountsTheOffset",
     crlfFile({"[offset:500]", "[00:01.00]A", "[00:02.00]B"}),
     {{2000, "B"}, {1000, kKeeps}, {1200, kKeeps}, {1201, "B"}}},
    {"SeekBackShowsALineOfTwoTagsAgain",
     crlfFile({"[00:01.00][00:03.00]Twice", "[00:02.00]Once"}),
     {{5000, "Once"}, {0, kKeeps}, {701, "Twice"}, {1701, "Once"}, {2701, "Twice"}}},
    {"SeekBackToTheStartShowsTheFirstLineAgain",
     crlfFile({"[00:00.20]Intro", "[00:05.00]Verse"}),
     {{0, "Intro"}, {6000, "Verse"}, {0, "Intro"}, {100, kKeeps}}},
    {"PausedPositionShowsOnce", kHelloWorld, {{12041, "Hello"}, {12041, kKeeps}, {12041, kKeeps}}},
    {"LineWithTwoTagsShowsTwice",
     crlfFile({"[00:01.00][00:03.00]Twice"}),
     {{701, "Twice"}, {1000, kKeeps}, {2701, "Twice"}, {5000, kKeeps}}},
    {"LaterLineWinsWithinOneTick",
     crlfFile({"[00:02.00][00:01.00]X", "[00:01.50]Y", "[00:09.00]Z"}),
     {{5000, "Y"}, {9000, "Z"}}},
    {"EarlyTagDueAtFirstTick", crlfFile({"[00:00.20]Intro"}), {{0, "Intro"}}},
    {"EarlyTagWithOffsetDueAtFirstTick",
     crlfFile({"[offset:500]", "[00:00.70]Early", "[00:00.80]Boundary"}),
     {{0, "Early"}, {1, "Boundary"}}},
    {"NegativeTimeDueAtFirstTick", crlfFile({"[-1:00.00]Before"}), {{0, "Before"}}},
    // 0 - 0 - (-2^31) does not fit in 32 bits: a wrap would show the line 24 days early.
    {"ExtremeOffsetDoesNotWrap",
     crlfFile({"[offset:-2147483648]", "[00:00.00]Start"}),
     {{0, kKeeps}, {kMax - 299, kKeeps}, {kMax - 298, "Start"}}},
    {"NoLyricLines", crlfFile({"[ti:Song]"}), {{0, kKeeps}, {kMax, kKeeps}}},
    // Downloaded files: tags of other widths show at their times, 300 ms early.
    {"TagFormsShowAtTheirTimes",
     crlfFile({"[00:05.123]Ms", "[0:10.00]OneDigit", "[00:15]NoFraction", "[00:16.5]Tenths",
               "[00:18:50]Colon"}),
     {{4823, kKeeps},
      {4824, "Ms"},
      {9700, kKeeps},
      {9701, "OneDigit"},
      {14701, "NoFraction"},
      {16200, kKeeps},
      {16201, "Tenths"},
      {18201, "Colon"}}},
    // Tags alone clear the banner at their time; a line without tags never shows.
    {"TagsAloneShowAnEmptyBanner",
     crlfFile({"[00:01.00]Sung", "Untimed words", "[00:03.00]", "[00:05.00]Again"}),
     {{701, "Sung"}, {2701, ""}, {4000, kKeeps}, {4701, "Again"}, {kMax, kKeeps}}},
};

class PreviewTick : public testing::TestWithParam<TickCase> {};

TEST_P(PreviewTick, ShowsDueLinesInTheBanner) {
    PreviewState state;
    loadPreview(GetParam().file, state);
    for (const Tick& tick : GetParam().ticks) {
        EXPECT_EQ(previewTick(state, tick.positionMs), tick.caption) << "at " << tick.positionMs;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, PreviewTick, testing::ValuesIn(kTickCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// The tick as a plain scan of every slot of every line. After a seek back (a position below
// the previous tick's) every slot of the load whose time, less the offset, is after the new
// position is filled again from the loaded table.
struct ScanningPreview {
    PreviewState state;
    PreviewState loaded;
    std::optional<int32_t> lastPositionMs;
};

std::optional<std::string> scanningTick(ScanningPreview& preview, int32_t positionMs) {
    PreviewState& state = preview.state;
    const auto sinceTag = [&](int32_t timeMs) {
        return int64_t{timeMs} - positionMs - state.offset;
    };
    if (preview.lastPositionMs && positionMs < *preview.lastPositionMs) {
        for (std::size_t i = 0; i < static_cast<std::size_t>(state.count); ++i) {
            for (std::size_t j = 0; j < 4; ++j) {
                const std::optional<int32_t> loaded = preview.loaded.lines[i].tagSlots[j];
                if (loaded && sinceTag(*loaded) > 0) state.lines[i].tagSlots[j] = loaded;
            }
        }
    }
    preview.lastPositionMs = positionMs;
    const std::string* caption = nullptr;
    for (std::size_t i = 0; i < static_cast<std::size_t>(state.count); ++i) {
        for (std::optional<int32_t>& slot : state.lines[i].tagSlots) {
            if (!slot) continue;
            if (sinceTag(*slot) < 300) {
                caption = &state.lines[i].text;
                slot.reset();
            }
        }
    }
    if (caption == nullptr) return std::nullopt;
    return *caption;
}

// Files of lines out of time order, shared times and several tags per line, played with pauses,
// seeks forward and back: the banner shows at every tick what the plain scan shows.
TEST(PreviewTickInTimeOrder, ShowsWhatAScanOfEveryLineShows) {
    std::mt19937 random(17);
    const auto uniform = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int file = 0; file < 300; ++file) {
        std::string bytes = "[offset:" + std::to_string(uniform(-1000, 1000)) + "]\r\n";
        const int lines = uniform(0, 40);
        for (int i = 0; i < lines; ++i) {
            const int tags = uniform(1, 4);
            for (int j = 0; j < tags; ++j) bytes += timeTagText(uniform(0, 40) * 500);
            bytes += "line " + std::to_string(i) + "\r\n";
        }
        PreviewState ordered;
        ScanningPreview scanned;
        loadPreview(bytes, ordered);
        loadPreview(bytes, scanned.state);
        loadPreview(bytes, scanned.loaded);
        int32_t position = 0;
        for (int tick = 0; tick < 120; ++tick) {
            const int move = uniform(0, 9);
            if (move == 0) position = std::max(0, position - uniform(0, 8000));  // seek back
            if (move == 1) position += uniform(0, 8000);                         // seek forward
            if (move >= 3) position += 100;                                      // playing
            ASSERT_EQ(previewTick(ordered, position), scanningTick(scanned, position))
                << "file " << file << " tick " << tick << " at " << position << "\n"
                << bytes;
        }
        for (std::size_t i = 0; i < scanned.state.lines.size(); ++i) {
            ASSERT_EQ(ordered.lines[i].tagSlots, scanned.state.lines[i].tagSlots);
        }
    }
}

TEST(PreviewTickAfterFailedLoad, ShowsTheLinesStoredBeforeTheError) {
    PreviewState state;
    EXPECT_ANY_THROW(loadPreview(crlfFile({"[00:01.00]A", "[00:02.00][ti:abcde]x"}), state));
    EXPECT_EQ(previewTick(state, 10000), "");  // the failing line's tag before the error
    EXPECT_EQ(previewTick(state, 10000), std::nullopt);
}

TEST(PreviewTickBounds, NeverReadsPastTheTable) {
    PreviewState state{{{{1000}, "Only"}}, 5, 0};
    EXPECT_EQ(previewTick(state, 10000), "Only");
    state.count = -3;
    state.lines[0].tagSlots[0] = 1000;
    EXPECT_EQ(previewTick(state, 10000), std::nullopt);
}

}  // namespace
