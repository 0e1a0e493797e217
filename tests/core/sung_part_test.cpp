#include "core/timing/sung_part.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/timing/preview_loader.h"
#include "core/timing/preview_tick.h"
#include "preview_test_support.h"

using namespace core;

namespace {

struct SungAt {
    int64_t tagTimeMs;
    std::optional<SungPart> sung;
};

struct SungCase {
    const char* name;
    std::string file;  // the line looked at is the first lyric line
    std::vector<SungAt> steps;
};

void PrintTo(const SungCase& c, std::ostream* out) {
    *out << c.name;
}

SungPart wiping(uint32_t begin, uint32_t end, double fraction) {
    return {begin, end, fraction, true};
}

SungPart allSung(uint32_t begin, uint32_t end) {
    return {begin, end, 1, false};
}

const SungPart kNothingSung{0, 0, 0, true};

const SungCase kSungCases[] = {
    // "Hello world": Hello is bytes 0..5, world 6..11.
    {"WordsWipeFromStartToNextStart",
     crlfFile({"[00:12.00]<00:12.00>Hello <00:12.48>world <00:13.10>"}),
     {{0, kNothingSung},
      {11999, kNothingSung},
      {12000, wiping(0, 5, 0)},
      {12240, wiping(0, 5, 0.5)},
      {12479, wiping(0, 5, 479.0 / 480)},
      // Between the words: Hello is whole, world not begun.
      {12480, wiping(6, 11, 0)},
      {12790, wiping(6, 11, 0.5)},
      {13100, allSung(6, 11)},
      {600000, allSung(6, 11)}}},
    {"OneTwoAndThreeFractionDigits",
     crlfFile({"[00:01.00]<00:01.5>a <00:02.25>b <00:03.125>c <00:04.0>"}),
     {{1875, wiping(0, 1, 0.5)},
      {2425, wiping(2, 3, 0.2)},
      {3300, wiping(4, 5, 0.2)},
      {4000, allSung(4, 5)}}},
    // "Hi there": the voice and the blanks around the tags are not shown, nor wiped.
    {"VoiceAndBlanksAroundTags",
     crlfFile({"[00:10.00] v1: <00:10.00> Hi <00:10.50> there <00:11.000> "}),
     {{10250, wiping(0, 2, 0.5)}, {10750, wiping(3, 8, 0.5)}, {11000, allSung(3, 8)}}},
    // Words before the first tag are sung with the first word.
    {"UntimedLead",
     crlfFile({"[00:05.00]Oh <00:05.00>yes<00:06.00>"}),
     {{4999, kNothingSung}, {5500, wiping(3, 6, 0.5)}}},
    // Without a closing tag the last word lasts as long as the longest other word.
    {"NoClosingTag",
     crlfFile({"[00:20.00]<00:20.00>one <00:20.40>two", "[00:25.00]next"}),
     {{20600, wiping(4, 7, 0.5)}, {20800, allSung(4, 7)}}},
    // ... but never past the next line; a line of one word lasts a second at most.
    {"NoClosingTagBeforeNextLine",
     crlfFile({"[00:30.00]<00:30.00>solo", "[00:30.50]after"}),
     {{30250, wiping(0, 4, 0.5)}, {30500, allSung(0, 4)}}},
    {"OneWordLastLine",
     crlfFile({"[00:30.00]<00:30.00>solo"}),
     {{30500, wiping(0, 4, 0.5)}, {31000, allSung(0, 4)}}},
    // A word timed too late holds back the words after it.
    {"WordsOutOfOrder",
     crlfFile({"[00:40.00]<00:41.00>a <00:40.00>b <00:42.00>"}),
     {{40500, kNothingSung}, {41500, wiping(2, 3, 0.75)}}},
    {"LineWithoutWordTimes",
     crlfFile({"[00:05.00]Plain words"}),
     {{0, std::nullopt}, {5000, std::nullopt}, {9000, std::nullopt}}},
    {"MalformedTagsAreText", crlfFile({"[00:05.00]5 <3 <00:16.5x>you"}), {{5000, std::nullopt}}},
};

class SungFraction : public testing::TestWithParam<SungCase> {};

TEST_P(SungFraction, IsTheWordAndHowFarIntoIt) {
    PreviewState state;
    loadPreview(GetParam().file, state);
    ASSERT_FALSE(state.lines.empty());
    for (const SungAt& step : GetParam().steps) {
        const std::optional<SungPart> sung = sungPartOf(state.lines[0], step.tagTimeMs);
        ASSERT_EQ(sung.has_value(), step.sung.has_value()) << "at " << step.tagTimeMs;
        if (!sung) continue;
        EXPECT_EQ(sung->wordBegin, step.sung->wordBegin) << "at " << step.tagTimeMs;
        EXPECT_EQ(sung->wordEnd, step.sung->wordEnd) << "at " << step.tagTimeMs;
        EXPECT_NEAR(sung->fraction, step.sung->fraction, 1e-9) << "at " << step.tagTimeMs;
        EXPECT_EQ(sung->moving, step.sung->moving) << "at " << step.tagTimeMs;
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, SungFraction, testing::ValuesIn(kSungCases),
                         [](const auto& info) { return std::string(info.param.name); });

// While the line moves, how long its word takes to wipe and when the next word begins: the
// drawing waits no longer than that.
TEST(SungFraction, TellsHowLongTheWordWipesAndWhenTheNextBegins) {
    const struct {
        const char* line;
        int64_t tagTimeMs;
        int64_t wipeMs;
        int64_t untilNextMs;
    } cases[] = {
        {"[00:12.00]<00:12.00>Hello <00:12.48>world <00:13.10>", 11000, 0, 1000},
        {"[00:12.00]<00:12.00>Hello <00:12.48>world <00:13.10>", 11999, 0, 1},
        {"[00:12.00]<00:12.00>Hello <00:12.48>world <00:13.10>", 12000, 480, 480},
        {"[00:12.00]<00:12.00>Hello <00:12.48>world <00:13.10>", 12240, 480, 240},
        {"[00:12.00]<00:12.00>Hello <00:12.48>world <00:13.10>", 12790, 620, 310},
        {"[00:12.00]<00:12.00>Hello <00:12.48>world <00:13.10>", 13100, 0, 0},
        // The last word without a closing tag ends where its length was guessed.
        {"[00:20.00]<00:20.00>one <00:20.40>two", 20600, 400, 200},
        {"[00:40.00]<00:41.00>a <00:40.00>b <00:42.00>", 40500, 0, 500},
    };
    for (const auto& c : cases) {
        PreviewState state;
        loadPreview(crlfFile({c.line}), state);
        ASSERT_FALSE(state.lines.empty()) << c.line;
        const std::optional<SungPart> sung = sungPartOf(state.lines[0], c.tagTimeMs);
        ASSERT_TRUE(sung) << c.line << " at " << c.tagTimeMs;
        EXPECT_EQ(sung->wipeMs, c.wipeMs) << c.line << " at " << c.tagTimeMs;
        EXPECT_EQ(sung->untilNextMs, c.untilNextMs) << c.line << " at " << c.tagTimeMs;
    }
}

// The places of the words are those of the text the banner shows, whatever the blanks.
TEST(BannerWords, PlaceEachWordInTheShownText) {
    const struct {
        const char* text;
        std::vector<std::string> words;
    } cases[] = {
        {"<00:01.00>Hello <00:01.48>world <00:02.10>", {"Hello", "world"}},
        {"Hello<00:01.00> world", {"world"}},
        {"<00:01.00>  a  <00:02.00>  b  <00:03.00>   ", {"a", "b"}},
        {"v2:<00:01.00>x<00:01.10>y<00:01.20>z", {"x", "y", "z"}},
        {"<00:01.00>\xC4\xE3<00:01.30>\xBA\xC3<00:01.60>", {"\xC4\xE3", "\xBA\xC3"}},
        {"<00:01.00>a <00:02.00> <00:03.00>b", {"a", "", "b"}},
        {"<00:01.00>", {""}},
    };
    for (const auto& c : cases) {
        const BannerWords shown = bannerWordsOf(parseWordTimes(c.text));
        EXPECT_EQ(shown.text, plainLyricText(c.text)) << c.text;
        ASSERT_EQ(shown.words.size(), c.words.size()) << c.text;
        for (std::size_t i = 0; i < c.words.size(); ++i) {
            const PreviewWord& word = shown.words[i];
            ASSERT_LE(word.textBegin, word.textEnd) << c.text;
            ASSERT_LE(word.textEnd, shown.text.size()) << c.text;
            EXPECT_EQ(shown.text.substr(word.textBegin, word.textEnd - word.textBegin), c.words[i])
                << c.text << " word " << i;
        }
    }
}

// The word of a row marked as sung: the same starts as the banner's, an index into the row's
// timed words, and nothing once the last word has ended.
TEST(SungWord, IsTheLastBegunWordUntilTheLineEnds) {
    const struct {
        const char* text;
        std::vector<std::pair<int64_t, std::optional<std::size_t>>> steps;
    } cases[] = {
        {"<00:12.00>Hello <00:12.48>world <00:13.10>",
         {{11999, std::nullopt},
          {12000, 0},
          {12479, 0},
          {12480, 1},
          {13099, 1},
          {13100, std::nullopt}}},
        // Without a closing tag the last word lasts as long as the longest other word ...
        {"<00:20.00>one <00:20.40>two <00:21.00>three", {{21599, 2}, {21600, std::nullopt}}},
        // ... and a second on a line of one word.
        {"<00:30.00>solo", {{30999, 0}, {31000, std::nullopt}}},
        // A word timed too late holds back the words after it.
        {"<00:41.00>a <00:40.00>b <00:42.00>",
         {{40500, std::nullopt}, {41000, 1}, {41999, 1}, {42000, std::nullopt}}},
        {"Oh <00:05.00>yes<00:06.00>", {{4999, std::nullopt}, {5500, 0}}},
        {"v1: <00:10.00> Hi <00:10.50> there <00:11.000> ",
         {{10250, 0}, {10750, 1}, {11000, std::nullopt}}},
        {"Plain words", {{0, std::nullopt}, {5000, std::nullopt}}},
        {"5 <3 <00:16.5x>you", {{16500, std::nullopt}}},
    };
    for (const auto& c : cases) {
        const WordTimedText text = parseWordTimes(c.text);
        for (const auto& [time, word] : c.steps)
            EXPECT_EQ(sungWordOf(text, time), word) << c.text << " at " << time;
    }
}

// The banner looks at the line it shows, at the position moved by the offset as the tick moves
// it: with [offset:500] the line shows and is sung half a second earlier.
TEST(BannerSungPart, FollowsTheShownLineWithTheOffset) {
    PreviewState state;
    loadPreview(crlfFile({"[offset:500]", "[00:12.00]<00:12.00>Hello <00:12.48>world <00:13.10>",
                          "[00:20.00]Plain"}),
                state);
    EXPECT_EQ(bannerSungPart(state, 11740), std::nullopt);  // nothing shown yet
    ASSERT_TRUE(previewTick(state, 11300));
    // Its first word begins a millisecond later.
    EXPECT_EQ(bannerSungPart(state, 11499), (SungPart{0, 0, 0, true, 0, 1}));
    const std::optional<SungPart> half = bannerSungPart(state, 11740);
    ASSERT_TRUE(half);
    EXPECT_EQ(half->wordEnd, 5u);
    EXPECT_DOUBLE_EQ(half->fraction, 0.5);
    EXPECT_EQ(bannerSungPart(state, 12600), allSung(6, 11));

    ASSERT_TRUE(previewTick(state, 19300));  // the plain line replaces it
    EXPECT_EQ(bannerSungPart(state, 19600), std::nullopt);
    // A seek back to the word-timed line shows it again, sung as far as the new position.
    ASSERT_EQ(previewSeek(state, 12290), "Hello world");
    EXPECT_EQ(bannerSungPart(state, 12290), (SungPart{6, 11, 0.5, true, 620, 310}));
    // Before every line nothing is shown, and a new load forgets the shown line.
    EXPECT_EQ(previewSeek(state, 0), std::nullopt);
    EXPECT_EQ(bannerSungPart(state, 11740), std::nullopt);
    ASSERT_TRUE(previewSeek(state, 12000));
    loadPreview(crlfFile({"[00:12.00]<00:12.00>Hello <00:12.48>world <00:13.10>"}), state);
    EXPECT_EQ(bannerSungPart(state, 12240), std::nullopt);
}

}  // namespace
