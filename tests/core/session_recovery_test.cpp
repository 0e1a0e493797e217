// Baking the offset into the tags, changes not yet recorded, and a document's round trip
// through a recovery record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/session/session.h"
#include "core/timing/integer_text.h"
#include "session_rig.h"

using core::SongField;

namespace {

// tagsBefore fills column 0 from row 1 down, one tag for each of the two lyric lines the test
// makes, since tagsAfter is compared with the whole column. The offsets are the text of the box,
// not numbers, so an empty box and "0" are different cases.
struct BakeCase {
    const char* name;
    std::string offset;
    std::vector<std::string> tagsBefore;
    std::vector<std::string> tagsAfter;
    std::string offsetAfter;
};

// Each tag keeps its number of digits as it moves: 500 ms takes [01:00.500] to [01:00.000], and
// -250 ms takes [00:00.10] to [00:00.35]. With 3000 ms, [00:01.00] would land two seconds before
// the start and is held at [00:00.00], while [00:05.00] still moves its full three seconds.
const BakeCase kBakeCases[] = {
    // A positive offset shows the lyrics earlier: the tags move earlier by it.
    {"positive_moves_earlier",
     "500",
     {"[00:10.00]", "[01:00.500]"},
     {"[00:09.50]", "[01:00.000]"},
     "0"},
    {"negative_moves_later",
     "-250",
     {"[00:10.00]", "[00:00.10]"},
     {"[00:10.25]", "[00:00.35]"},
     "0"},
    {"below_zero_stays_at_zero",
     "3000",
     {"[00:01.00]", "[00:05.00]"},
     {"[00:00.00]", "[00:02.00]"},
     "0"},
    {"zero_changes_nothing", "0", {"[00:01.00]", "[00:02.00]"}, {"[00:01.00]", "[00:02.00]"}, "0"},
    {"empty_box_changes_nothing",
     "",
     {"[00:01.00]", "[00:02.00]"},
     {"[00:01.00]", "[00:02.00]"},
     ""},
};

class BakeOffset : public testing::TestWithParam<BakeCase> {};

TEST_P(BakeOffset, moves_every_tag_and_zeroes_the_offset_in_one_undo_step) {
    const BakeCase& c = GetParam();
    SessionRig rig;
    rig.lyricLines({"one", "two"});
    for (std::size_t i = 0; i < c.tagsBefore.size(); ++i)
        rig.document().setCell(0, static_cast<int>(i) + 1, c.tagsBefore[i]);
    // A tag in the next column of row 1, outside the table, shows that the bake does not stop at
    // column 0.
    rig.document().setCell(1, 1, "[00:20.00]");
    rig.document().setSongField(SongField::Offset, c.offset);
    // Records the setup as a step of its own. Without it the undo below could take back the setup
    // together with the bake.
    rig.session.cellEditEnded();
    const auto tagsBefore = rig.column(0);

    rig.session.bakeOffset();
    EXPECT_EQ(rig.column(0), c.tagsAfter);
    EXPECT_EQ(rig.document().songField(SongField::Offset), c.offsetAfter);
    // The zero and empty rows leave the offset as it was, so they have no bake to undo.
    if (c.offset != c.offsetAfter) {
        // The second tag column moved too.
        EXPECT_NE(rig.document().cell(1, 1), "[00:20.00]");
        // One undo has to bring back both tag columns and the offset box together.
        rig.session.undo({0, 1});
        EXPECT_EQ(rig.column(0), tagsBefore);
        EXPECT_EQ(rig.document().cell(1, 1), "[00:20.00]");
        EXPECT_EQ(rig.document().songField(SongField::Offset), c.offset);
    }
}

INSTANTIATE_TEST_SUITE_P(Offsets, BakeOffset, testing::ValuesIn(kBakeCases), caseName<BakeCase>);

TEST(BakeOffsetText, an_offset_that_is_no_number_changes_nothing_and_says_so) {
    SessionRig rig;
    rig.lyricLines({"one"});
    rig.document().setCell(0, 1, "[00:01.00]");
    rig.document().setSongField(SongField::Offset, "abc");
    // The throw must leave the grid whole: a bad offset may not stop the bake after some tags have
    // moved.
    EXPECT_THROW(rig.session.bakeOffset(), core::ConversionError);
    EXPECT_EQ(rig.document().cell(0, 1), "[00:01.00]");
}

TEST(UnsavedChanges, typing_not_yet_recorded_counts_and_a_save_clears_it) {
    SessionRig rig;
    EXPECT_FALSE(rig.session.hasUnsavedChanges());
    rig.document().setCell(core::kTextColumn, 1, "typed");  // an open cell editor's typing
    // The text went straight into the document with no cellEditEnded after it, so isModified does
    // not see it yet. hasUnsavedChanges has to count it as well, or the typing could be lost
    // without a question.
    EXPECT_FALSE(rig.session.isModified());
    EXPECT_TRUE(rig.session.hasUnsavedChanges());
    rig.session.save("/m/a.lrc");
    EXPECT_FALSE(rig.session.hasUnsavedChanges());
    // The captions of the header row are no change of the user's.
    rig.document().setCell(0, 0, "caption");
    EXPECT_FALSE(rig.session.hasUnsavedChanges());
}

TEST(UnsavedChanges, a_restored_record_is_the_document_it_was_and_unsaved) {
    SessionRig rig;
    // The [by:x] line between the known headers and the bare \n line ends have no cell in the
    // grid, so only the document's layout can carry them to a later save.
    rig.files.put("/m/a.lrc", "[ti:T]\n[by:x]\n[ar:A]\n[al:]\n[offset:]\n[00:01.00]one\n");
    rig.session.openLyrics("/m/a.lrc", core::LyricsFormat::Lrc, {0, 1});
    rig.document().setCell(core::kTextColumn, 1, "edited");
    rig.session.cellEditEnded();
    rig.session.songs().text = "/m/a.mp3";
    // The time is passed in by the caller and comes back as lastChangeMs, which keeps the record
    // repeatable.
    const core::RecoveryRecord record = rig.session.recoveryRecord(1234);
    EXPECT_EQ(record.lyricsPath, "/m/a.lrc");
    EXPECT_EQ(record.songPath, "/m/a.mp3");
    EXPECT_EQ(record.lastChangeMs, 1234);

    // A second rig has its own fakes and its own session, so whatever it knows of the document
    // came through the record.
    SessionRig next;
    next.session.restore(record);
    EXPECT_TRUE(next.session.hasUnsavedChanges());
    EXPECT_EQ(next.session.lyricsPath(), "/m/a.lrc");
    EXPECT_EQ(next.session.songs().text, "/m/a.mp3");
    // Taken with the same time, a record of the restored session must equal the first one, so
    // nothing is lost or added on the way.
    EXPECT_EQ(next.session.recoveryRecord(1234), record);
    next.session.save("/m/b.lrc");
    ASSERT_EQ(next.files.saves().size(), 1u);
    // The kept lines and the line ends went through the record too.
    EXPECT_EQ(next.files.saves()[0].layout, rig.document().layout());
    EXPECT_EQ(next.files.saves()[0].layout.lineEnd, core::LineEnd::Lf);
}

}  // namespace
