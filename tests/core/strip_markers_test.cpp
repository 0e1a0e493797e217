// The strip's markers: the first tag of each row labelled with the line's first words, word
// markers in word mode, and which marker the mouse takes.
#include <gtest/gtest.h>

#include "core/waveform/strip_markers.h"
#include "session_rig.h"

using namespace core;

namespace {

// Checks the markers drawn on the strip in three stages: the label made from a line's text, the
// list of markers built from a document, and the choice of a marker under the mouse. Labels are
// tested from a table of texts. The other tests share a document of four rows set up by the
// fixture, whose markers() helper builds the list with or without word mode; the mouse test then
// searches that same list.
struct LabelCase {
    const char* name;
    std::string text;
    TextEncoding encoding;
    std::string expected;
};

class FirstWords : public testing::TestWithParam<LabelCase> {};

TEST_P(FirstWords, LabelAMarker) {
    EXPECT_EQ(firstWordsOf(GetParam().text, GetParam().encoding), GetParam().expected);
}

// Latin labels stop before the word that would pass 16 bytes: "Hello there my" has 14, and " old"
// would make 18. A first word is kept whole even if longer. Chinese text is cut at four
// characters, whatever they take: 12 bytes in UTF-8, 8 in the GB18030 case.
INSTANTIATE_TEST_SUITE_P(
    Texts, FirstWords,
    testing::Values(
        LabelCase{"a_short_line_whole", "Hello there", TextEncoding::Utf8, "Hello there"},
        LabelCase{"words_up_to_sixteen_bytes", "Hello there my old friend", TextEncoding::Utf8,
                  "Hello there my"},
        LabelCase{"a_long_first_word_still_shows", "Supercalifragilistic is", TextEncoding::Utf8,
                  "Supercalifragilistic"},
        LabelCase{"chinese_four_characters", "我爱你中国人民", TextEncoding::Utf8, "我爱你中"},
        LabelCase{"gb18030_bytes", "\xCE\xD2\xB0\xAE\xC4\xE3\xD6\xD0\xB9\xFA",
                  TextEncoding::Gb18030, "\xCE\xD2\xB0\xAE\xC4\xE3\xD6\xD0"},
        LabelCase{"word_times_and_voice_left_out", "v1:<00:05.00>Hello <00:05.50>world <00:06.00>",
                  TextEncoding::Utf8, "Hello world"},
        LabelCase{"empty", "", TextEncoding::Utf8, ""}),
    caseName<LabelCase>);

// Plans from the cell's present text, without a session's word cursor.
WordPlan planOf(const LyricsDocument& document, int row) {
    return planWords(document.cell(kTextColumn, row), document.encoding());
}

struct MarkedDocument : testing::Test {
    SessionRig rig;
    void SetUp() override {
        rig.lyricLines({"Hello there my old friend", "untimed",
                        "<00:05.00>Hello <00:05.50>world "
                        "<00:06.00>",
                        "third column"});
        rig.document().setCell(0, 1, "[00:01.00]");
        rig.document().setCell(1, 1, "[00:09.00]");  // a second tag: not the first
        rig.document().setCell(0, 3, "[00:04.90]");
        // Column 0 holds text that is no tag, so the first tag of row 4 is the one in column 2:
        // 1:02.345, or 62345 ms.
        rig.document().setCell(0, 4, "not a tag");
        rig.document().setCell(2, 4, "[01:02.345]");
    }
    // The callback holds the document by reference; the rig owns it and outlives the call.
    std::vector<StripMarker> markers(bool wordMode) const {
        const LyricsDocument& document = rig.session.document();
        return stripMarkers(document, wordMode, [&](int row) { return planOf(document, row); });
    }
};

// The braces hold row, column and word, and a line marker has no word. Row 1 is marked at 1000 and
// not at its second tag, 9000; row 2 has no tag and so no marker.
TEST_F(MarkedDocument, EachTaggedRowHasAMarkerAtItsFirstTag) {
    const std::vector<StripMarker> expected = {
        {{1, 0, std::nullopt}, 1000, "Hello there my"},
        {{3, 0, std::nullopt}, 4900, "Hello world"},
        {{4, 2, std::nullopt}, 62345, "third column"},
    };
    EXPECT_EQ(markers(false), expected);
}

TEST_F(MarkedDocument, WordModeMarksTheTimedWordsToo) {
    const std::vector<StripMarker> expected = {
        {{1, 0, std::nullopt}, 1000, "Hello there my"},
        {{3, 0, std::nullopt}, 4900, "Hello world"},
        {{3, 0, 0}, 5000, "Hello"},
        {{3, 0, 1}, 5500, "world"},
        {{4, 2, std::nullopt}, 62345, "third column"},
    };
    EXPECT_EQ(markers(true), expected);
}

TEST_F(MarkedDocument, TheMouseTakesTheNearestMarkerWithinReach) {
    WaveformView view;
    view.setWidth(1000);
    view.setSong(10000);  // 10 ms a pixel
    const std::vector<StripMarker> all = markers(true);
    EXPECT_EQ(markerAt(all, view, 100, 4), std::optional<std::size_t>(0));  // 1000 ms
    // The reach is 4 pixels: 1000 ms lies at pixel 100, so 103.9 still takes it and 104.5 doesn't.
    EXPECT_EQ(markerAt(all, view, 103.9, 4), std::optional<std::size_t>(0));
    EXPECT_EQ(markerAt(all, view, 104.5, 4), std::nullopt);
    // 4900 and 5000 ms are 10 px apart: each takes its own side.
    EXPECT_EQ(markerAt(all, view, 491, 4), std::optional<std::size_t>(1));
    EXPECT_EQ(markerAt(all, view, 499, 4), std::optional<std::size_t>(2));
    // A line marker and a word marker at the same time: the line marker.
    std::vector<StripMarker> same = {{{3, 0, 0}, 5000, "w"}, {{3, 0, std::nullopt}, 5000, "l"}};
    // The line marker comes second in the list, so the tie isn't settled by order.
    EXPECT_EQ(markerAt(same, view, 500, 4), std::optional<std::size_t>(1));
    EXPECT_EQ(markerAt({}, view, 500, 4), std::nullopt);
}

}  // namespace
