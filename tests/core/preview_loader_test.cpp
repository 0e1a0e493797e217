/*
 * Loads LRC text with loadPreview and compares the resulting lines, count and offset with tables
 * written by hand. One table holds files that load to their end, the other files with a bad
 * number, where a ConversionError ends the load and what was stored before it must remain. Both
 * suites start from a state that still holds an old song, so leftovers would show. Expected times
 * are the tags' own milliseconds: the offset is stored beside them and not added in.
 */
#include "core/timing/preview_loader.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/timing/integer_text.h"
#include "preview_test_support.h"

using namespace core;

namespace {

// One file and the state it must load to. Each entry of `lines` gives the filled tag slots, then
// the text: [00:12.34] is 12 * 1000 + 34 * 10 = 12340. Slots not named must be empty.
struct LoadCase {
    const char* name;
    std::string file;
    std::vector<PreviewLine> lines;
    int32_t offset;
};

// googletest finds this overload by the argument's type and prints the short name in place of the
// whole struct.
void PrintTo(const LoadCase& c, std::ostream* out) {
    *out << c.name;
}

// Fields are read as integers that may have a sign, leading blanks or a hex prefix: [x5:$F.-1] is
// 5 * 60000 + 15 * 1000 - 1 * 10 = 314990. A line has four tag slots, so a fifth tag stays in the
// text. The string_view with length 15 is needed because its NUL bytes would otherwise end the
// literal.
const LoadCase kLoadCases[] = {
    {"SavedFile",
     crlfFile({"[ti:Song]", "[ar:Singer]", "[al:Album]", "[offset:0]", "[00:12.34]Hello",
               "[00:15.00]World"}),
     {{{12340}, "Hello"}, {{15000}, "World"}},
     0},
    {"PositiveOffset", crlfFile({"[offset:500]", "[00:01.00]A"}), {{{1000}, "A"}}, 500},
    {"NegativeOffset", crlfFile({"[offset:-500]", "[00:01.00]A"}), {{{1000}, "A"}}, -500},
    {"LaterOffsetWins", crlfFile({"[offset:100]", "[offset:200]"}), {}, 200},
    {"HexAndSignedOffset", crlfFile({"[offset: -$1F4]"}), {}, -500},
    // The last byte of the offset line is dropped unseen; ten bytes are too few.
    {"OffsetClosedByAnyByte", crlfFile({"[offset:750x"}), {}, 750},
    {"ShortOffsetLinesIgnored",
     crlfFile({"[offset:5]", "[offset:]", "[00:01.00]A"}),
     {{{1000}, "A"}},
     0},
    {"SeveralTags",
     crlfFile({"[01:02.03][02:03.04]Hi", "[00:01.00][00:02.00][00:03.00]Three",
               "[00:01.00][00:02.00][00:03.00][00:04.00]Four"}),
     {{{62030, 123040}, "Hi"}, {{1000, 2000, 3000}, "Three"}, {{1000, 2000, 3000, 4000}, "Four"}},
     0},
    {"LinesThatAreNotShown",
     crlfFile({"[ti:Song]", "[ar:Singer]", "[al:Album]", "[by:abcde]xyz", "[ti:abcde]x",
               "plain words", "[chorus]", "[1234:00]x", "", "   ", "[00:07.00]Kept"}),
     {{{7000}, "Kept"}},
     0},
    // Tags of every width count by their value: tenths, hundredths or milliseconds.
    {"TagFormsByTheirValue",
     crlfFile({"[00:05.123]Ms", "[0:10.00]OneDigit", "[00:15]NoFraction", "[00:15.5]Tenths",
               "[00:15:50]Colon", "[999:59.999]Widest", "[0:12.345]TenBytesTimeForm"}),
     {{{5123}, "Ms"},
      {{10000}, "OneDigit"},
      {{15000}, "NoFraction"},
      {{15500}, "Tenths"},
      {{15500}, "Colon"},
      {{59999999}, "Widest"},
      {{12345}, "TenBytesTimeForm"}},
     0},
    {"TagsAloneAndTextsBeginningWithBrackets",
     crlfFile({"[00:12.34]", "[00:01][00:02.5]", "[00:12.345]x",
               "[00:01.00][00:02.00][00:03.00][00:04.00][00:05.00]x", "[00:12.34][chorus]"}),
     {{{12340}, ""},
      {{1000, 2500}, ""},
      {{12345}, "x"},
      {{1000, 2000, 3000, 4000}, "[00:05.00]x"},
      {{12340}, "[chorus]"}},
     0},
    {"HexAndSignedFields",
     crlfFile({"[x5:$F.-1]Hex", "[ 7:+3.05]Signed", "[-1:00.00]Negative",
               "[$1:00.00][00:01.00]NoDigitTestAfterOneTag"}),
     {{{314990}, "Hex"},
      {{423050}, "Signed"},
      {{-60000}, "Negative"},
      {{60000, 1000}, "NoDigitTestAfterOneTag"}},
     0},
    {"BlanksAroundLinesTrimmed",
     crlfFile({"\t  [00:01.00] Lead\t ", std::string_view("\0[00:02.00]Nul\0", 15)}),
     {{{1000}, " Lead"}, {{2000}, "Nul"}},
     0},
    {"HighBytesKept",
     crlfFile({"[00:01.00]\xC4\xE3\xBA\xC3\xA0"}),
     {{{1000}, "\xC4\xE3\xBA\xC3\xA0"}},
     0},
    {"ByteOrderMarkSkipped",
     "\xEF\xBB\xBF[00:01.00]First\r\n[00:02.00]Second\r\n",
     {{{1000}, "First"}, {{2000}, "Second"}},
     0},
    {"LoneCarriageReturnsAndNoFinalLineEnd",
     "[00:01.00]A\r[00:02.00]B",
     {{{1000}, "A"}, {{2000}, "B"}},
     0},
    {"LineFeedsEndLines",
     "[offset:250]\n[00:01.00]One\n[00:02.00]Two\n\r[00:03]Three",
     {{{1000}, "One"}, {{2000}, "Two"}, {{3000}, "Three"}},
     250},
    // Word times are for the wipe, not for reading: the banner shows the words.
    {"WordTimedLinesShowTheirWords",
     crlfFile({"[00:12.00]<00:12.00>Hello <00:12.48>world <00:13.10>",
               "[00:14.00] v1: <00:14.00> Hi <00:14.5> there <00:15.000>",
               "[bg:<00:15.00>ooh <00:15.50>]", "[00:16.00]5 <3 <00:16.5x>you",
               "[00:17.00]<00:17.00>\xC4\xE3<00:17.30>\xBA\xC3"}),
     {{{12000}, "Hello world"},
      {{14000}, "Hi there"},
      {{16000}, "5 <3 <00:16.5x>you"},
      {{17000}, "\xC4\xE3\xBA\xC3"}},
     0},
    {"EndOfFileByteStopsReading", "[00:01.00]AB\x1A CD\r\n[00:02.00]B\r\n", {{{1000}, "AB"}}, 0},
    {"EmptyFile", "", {}, 0},
};

class PreviewLoad : public testing::TestWithParam<LoadCase> {};

TEST_P(PreviewLoad, StoresTheLyricLinesAndTheOffset) {
    // Leftovers of an earlier song must not survive the load.
    PreviewState state{{{{5}, "old"}, {{6}, "old"}}, 2, 900};
    // The old offset of 900 matters too: a file without an offset line must end with 0, and an
    // empty file must clear the lines.
    loadPreview(GetParam().file, state);
    EXPECT_EQ(state.lines, GetParam().lines);
    EXPECT_EQ(state.count, static_cast<int32_t>(GetParam().lines.size()));
    EXPECT_EQ(state.offset, GetParam().offset);
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Files, PreviewLoad, testing::ValuesIn(kLoadCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(PreviewLoadSize, KeepsEveryLineOfALongFile) {
    std::string file;
    for (int i = 1; i <= 150; ++i) {
        file += "[" + std::to_string(10 + i / 60) + ":" + std::to_string(10 + i % 50) +
                ".00]Line " + std::to_string(i) + "\r\n";
    }
    PreviewState state;
    loadPreview(file, state);
    ASSERT_EQ(state.count, 150);
    ASSERT_EQ(state.lines.size(), 150u);
    EXPECT_EQ(state.lines[0], (PreviewLine{{611000}, "Line 1"}));
    EXPECT_EQ(state.lines[149], (PreviewLine{{730000}, "Line 150"}));
}

struct FailureCase {
    const char* name;
    std::string file;
    std::string message;
    std::vector<PreviewLine> lines;  // the failing line last, as far as it got
    int32_t offset;
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

// A failing lyric line keeps its place with the tags read before the error and an empty text: a
// bad first tag leaves no slot filled, a bad third leaves two. A failing offset line adds no line
// and leaves the earlier offset, here 100. Lines after the error are not read. In [offset:]xx the
// last byte is dropped, which leaves "]x" as the value.
const FailureCase kFailureCases[] = {
    {"LetterInOneTagLine",
     crlfFile({"[offset:250]", "[00:01.00]A", "[01:2x.00]Hello", "[00:03.00]C"}),
     "'2x' is not a valid integer value",
     {{{1000}, "A"}, {{}, ""}},
     250},
    {"HeaderAsSecondTag",
     crlfFile({"[offset:250]", "[00:01.00][ti:abcde]x", "[00:03.00]C"}),
     "'ti' is not a valid integer value",
     {{{1000}, ""}},
     250},
    {"ThirdTagHundredths",
     crlfFile({"[00:01.00][00:02.00][00:03.0y]Z"}),
     "'0y' is not a valid integer value",
     {{{1000, 2000}, ""}},
     0},
    {"SpaceAfterDigit",
     crlfFile({"[ 1:0 .00]X"}),
     "'0 ' is not a valid integer value",
     {{{}, ""}},
     0},
    {"BadOffsetKeepsTheEarlierOne",
     crlfFile({"[offset:100]", "[00:01.00]A", "[offset:1x0]", "[00:02.00]B"}),
     "'1x0' is not a valid integer value",
     {{{1000}, "A"}},
     100},
    {"EmptyOffsetValue", crlfFile({"[offset:]xx"}), "']x' is not a valid integer value", {}, 0},
};

class PreviewLoadFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(PreviewLoadFailure, StopsAtTheBadValueKeepingWhatWasStored) {
    PreviewState state{{{{5}, "old"}}, 1, 900};
    try {
        loadPreview(GetParam().file, state);
        // Reached only when nothing was thrown; FAIL returns from the test, so the checks below
        // run only after a ConversionError.
        FAIL() << "the load did not stop";
    } catch (const ConversionError& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().message);
    }
    EXPECT_EQ(state.lines, GetParam().lines);
    EXPECT_EQ(state.count, static_cast<int32_t>(GetParam().lines.size()));
    EXPECT_EQ(state.offset, GetParam().offset);
}

INSTANTIATE_TEST_SUITE_P(Files, PreviewLoadFailure, testing::ValuesIn(kFailureCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
