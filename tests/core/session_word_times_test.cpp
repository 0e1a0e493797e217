// Shift all and the offset bake on lyrics timed word by word: the word times move with their
// lines, those of background lines too, each tag in its own form, as one undo step; every other
// byte of the file stays as it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/lyrics/lrc_writer.h"
#include "core/session/session.h"
#include "session_rig.h"

namespace {

// Moves every time of a small LRC file with one session call and compares the whole saved file as
// text. The file built here mixes tags of one, two and three decimals, a background line, odd
// blanks and a time inside a header value, which must not move. The table pairs an offset and a
// change with the file expected afterwards; the parameterized test opens, changes and saves, then
// undoes once and saves again to get the original back. The last test shows the contrast: nudging
// one line tag leaves the word times alone.
std::string wordTimedFile(const std::string& offset) {
    return "[ti:T]\n[ar:A]\n[al:]\n[offset:" + offset +
           "]\n"
           "[00:12.00]v1:<00:12.00>Hello <00:12.48>world <00:13.10>\n"
           "[bg:<00:13.00>ooh <00:13.500>]\n"
           "[00:14.00] <00:14.0> spaced <00:14.75> words\n"
           "[by:<00:14.50>]\n"
           "[00:15.000]plain <3 line\n";
}

// The change runs on the session after the file is opened; saved is the complete file, so an
// unexpected difference anywhere fails the case.
struct WordShiftCase {
    const char* name;
    std::string offset;
    std::function<void(core::Session&)> change;
    std::string saved;
};

// Each tag is moved and stopped at zero by itself, so a line can be partly cut off: 14500 earlier,
// 14.0 becomes 0.0 while 14.75 on the same line becomes 0.25.
const WordShiftCase kCases[] = {
    {"shift_later", "0", [](core::Session& s) { s.shiftAllTags(1000); },
     "[ti:T]\n[ar:A]\n[al:]\n[offset:0]\n"
     "[00:13.00]v1:<00:13.00>Hello <00:13.48>world <00:14.10>\n"
     "[bg:<00:14.00>ooh <00:14.500>]\n"
     "[00:15.00] <00:15.0> spaced <00:15.75> words\n"
     "[by:<00:14.50>]\n"
     "[00:16.000]plain <3 line\n"},
    {"shift_earlier_past_zero_stops_at_zero", "0", [](core::Session& s) { s.shiftAllTags(-14500); },
     "[ti:T]\n[ar:A]\n[al:]\n[offset:0]\n"
     "[00:00.00]v1:<00:00.00>Hello <00:00.00>world <00:00.00>\n"
     "[bg:<00:00.00>ooh <00:00.000>]\n"
     "[00:00.00] <00:00.0> spaced <00:00.25> words\n"
     "[by:<00:14.50>]\n"
     "[00:00.500]plain <3 line\n"},
    {"shift_by_milliseconds_gives_coarse_tags_the_chosen_precision", "0",
     [](core::Session& s) {
         // Must come before the shift: 5 ms doesn't fit in hundredths, so 12.00 has to be written
         // as 12.005, and 14.0 as 14.005.
         s.setTagPrecision(core::TagPrecision::Milliseconds);
         s.shiftAllTags(5);
     },
     "[ti:T]\n[ar:A]\n[al:]\n[offset:0]\n"
     "[00:12.005]v1:<00:12.005>Hello <00:12.485>world <00:13.105>\n"
     "[bg:<00:13.005>ooh <00:13.505>]\n"
     "[00:14.005] <00:14.005> spaced <00:14.755> words\n"
     "[by:<00:14.50>]\n"
     "[00:15.005]plain <3 line\n"},
    // A positive offset shows the lyrics earlier: baked in, every time moves earlier by it.
    {"bake_offset", "500", [](core::Session& s) { s.bakeOffset(); },
     "[ti:T]\n[ar:A]\n[al:]\n[offset:0]\n"
     "[00:11.50]v1:<00:11.50>Hello <00:11.98>world <00:12.60>\n"
     "[bg:<00:12.50>ooh <00:13.000>]\n"
     "[00:13.50] <00:13.5> spaced <00:14.25> words\n"
     "[by:<00:14.50>]\n"
     "[00:14.500]plain <3 line\n"},
    {"bake_negative_offset", "-250", [](core::Session& s) { s.bakeOffset(); },
     "[ti:T]\n[ar:A]\n[al:]\n[offset:0]\n"
     "[00:12.25]v1:<00:12.25>Hello <00:12.73>world <00:13.35>\n"
     "[bg:<00:13.25>ooh <00:13.750>]\n"
     "[00:14.25] <00:14.25> spaced <00:15.00> words\n"
     "[by:<00:14.50>]\n"
     "[00:15.250]plain <3 line\n"},
};

class WordTimesMove : public testing::TestWithParam<WordShiftCase> {};

// Needs at least one save on record. The rows are written out with the layout saved beside them,
// so the comparison covers the file's form as well as its times.
std::string lastSave(const SessionRig& rig) {
    const FakeFileAccess::Save& save = rig.files.saves().back();
    return core::formatLrc(save.songInfo, save.rows, save.layout);
}

TEST_P(WordTimesMove, with_their_lines_in_one_undo_step) {
    const WordShiftCase& c = GetParam();
    SessionRig rig;
    const std::string file = wordTimedFile(c.offset);
    rig.files.put("/m/a.lrc", file);
    // Opened as a file instead of filled in cell by cell, so that headers and layout take part in
    // the round trip.
    rig.session.openLyrics("/m/a.lrc", core::LyricsFormat::Lrc, {0, 1});

    c.change(rig.session);
    rig.session.save("/m/b.lrc");
    EXPECT_EQ(lastSave(rig), c.saved);

    // One undo takes back every moved time.
    rig.session.undo({0, 1});
    rig.session.save("/m/c.lrc");
    EXPECT_EQ(lastSave(rig), file);
}

INSTANTIATE_TEST_SUITE_P(Changes, WordTimesMove, testing::ValuesIn(kCases),
                         caseName<WordShiftCase>);

// Only column 0 moves, from 12.00 to 12.10, so afterwards the line tag and its first word no
// longer share a time.
TEST(WordTimesNudge, a_line_tag_nudged_leaves_its_words_where_they_were) {
    SessionRig rig;
    rig.lyricLines({"<00:12.00>Hello <00:12.48>world <00:13.10>"});
    rig.document().setCell(0, 1, "[00:12.00]");
    rig.session.nudge({0, 1}, 100);
    EXPECT_EQ(rig.document().cell(0, 1), "[00:12.10]");
    EXPECT_EQ(rig.document().cell(core::kTextColumn, 1),
              "<00:12.00>Hello <00:12.48>world <00:13.10>");
}

}  // namespace
