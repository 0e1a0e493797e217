// Undo and redo of every change the user makes to the lyrics, and what marks them saved.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/session/session.h"
#include "session_rig.h"

using core::GridCell;
using core::LyricsFormat;
using core::SongField;
using core::TextEncoding;

namespace {

// Everything undo must give back, byte for byte.
struct Content {
    std::vector<core::LyricRow> lines;
    core::LrcHeader info;
    TextEncoding encoding;
    bool operator==(const Content&) const = default;
};

Content contentOf(const core::Session& session) {
    const auto& doc = session.document();
    return {doc.lines(), doc.songInfo(), doc.encoding()};
}

// A song playing at 01:02.345 with three timed lines, a title and a file to open.
struct UndoRig : SessionRig {
    UndoRig() {
        lyricLines({"one", "two", "three"});
        document().setCell(0, 1, "[00:10.00]");
        document().setCell(0, 2, "[00:20.50]");
        document().setCell(1, 2, "[00:21.000]");
        document().setSongField(SongField::Title, "Song");
        session.cellEditEnded();  // the starting document is one step of its own
        playingAt(62345, 180000);
        state().clockText = "01:02.345";
        files.put("/s/song.mp3", "");
        songs().text = "/s/song.mp3";
        files.put("/l/new.lrc", "[ti:New]\r\n[ar:Band]\r\n[00:01.00]new line\r\n");
        files.put("/l/gbk.txt", std::string("\xC4\xE3\xBA\xC3\r\n"));  // GB18030 "你好"
    }
    core::SongList& songs() { return session.songs(); }
};

struct UndoCase {
    const char* name;
    std::function<void(UndoRig&)> change;
};

const UndoCase kUndoCases[] = {
    {"stamp",
     [](UndoRig& r) {
         r.session.stamp({2, 3});
     }},
    {"space_stamp",
     [](UndoRig& r) {
         r.session.stampAndAdvance({4, 3});
     }},
    {"nudge",
     [](UndoRig& r) {
         r.session.nudge({1, 2}, -100);
     }},
    {"insert_line",
     [](UndoRig& r) {
         r.session.insertLineAfter({0, 1});
     }},
    {"delete_line",
     [](UndoRig& r) {
         r.session.deleteLine({0, 2});
     }},
    {"distribute_evenly", [](UndoRig& r) { r.session.distributeEvenly(); }},
    {"shift_all", [](UndoRig& r) { r.session.shiftAllTags(-15000); }},
    {"open_lrc",
     [](UndoRig& r) {
         r.session.openLyrics("/l/new.lrc", LyricsFormat::Lrc, {0, 1});
     }},
    {"open_text_in_another_encoding",
     [](UndoRig& r) {
         r.session.openLyrics("/l/gbk.txt", LyricsFormat::Text, {0, 1});
     }},
    {"cell_edit",
     [](UndoRig& r) {
         // The editor writes each keystroke into the cell; closing it ends the edit.
         r.document().setCell(4, 1, "o");
         r.document().setCell(4, 1, "on");
         r.document().setCell(4, 1, "one!");
         r.session.cellEditEnded();
     }},
    // A screen reader or a drop puts text into a cell without an editor: a step of its own.
    {"text_put_into_a_cell",
     [](UndoRig& r) {
         r.session.setCellText({4, 2}, "dropped");
     }},
    {"typing_in_a_box",
     [](UndoRig& r) {
         r.session.setSongField(SongField::Artist, "B");
         r.session.setSongField(SongField::Artist, "Ba");
         r.session.setSongField(SongField::Artist, "Band");
     }},
    {"encoding", [](UndoRig& r) { r.session.setEncoding(TextEncoding::Gb18030); }},
};

class UndoTable : public testing::TestWithParam<UndoCase> {};

TEST_P(UndoTable, undo_gives_back_the_exact_bytes_and_redo_the_change) {
    UndoRig rig;
    const Content before = contentOf(rig.session);
    GetParam().change(rig);
    const Content after = contentOf(rig.session);
    ASSERT_NE(after, before) << "the change changed nothing";

    rig.session.undo({0, 1});
    EXPECT_EQ(contentOf(rig.session), before);
    rig.session.redo({0, 1});
    EXPECT_EQ(contentOf(rig.session), after);
    // One step: a second undo goes back to before the starting document, not in between.
    rig.session.undo({0, 1});
    rig.session.undo({0, 1});
    EXPECT_FALSE(rig.session.canUndo());
}

INSTANTIATE_TEST_SUITE_P(Commands, UndoTable, testing::ValuesIn(kUndoCases), caseName<UndoCase>);

TEST(Undo, save_marks_clean_and_undo_past_it_is_a_change_again) {
    UndoRig rig;
    EXPECT_TRUE(rig.session.isModified());
    rig.session.save("/s/song.lrc");
    EXPECT_FALSE(rig.session.isModified());

    rig.session.stamp({0, 3});
    EXPECT_TRUE(rig.session.isModified());
    rig.session.undo({0, 1});
    EXPECT_FALSE(rig.session.isModified());
    rig.session.undo({0, 1});
    EXPECT_TRUE(rig.session.isModified());
    rig.session.redo({0, 1});
    EXPECT_FALSE(rig.session.isModified());

    // Typing into a box after a save is a new step, so undo comes back to what was saved.
    rig.session.setSongField(SongField::Title, "Song!");
    rig.session.save("/s/song.lrc");
    rig.session.setSongField(SongField::Title, "Song!!");
    rig.session.undo({0, 1});
    EXPECT_EQ(rig.document().songField(SongField::Title), "Song!");
    EXPECT_FALSE(rig.session.isModified());
}

// What was just opened is what is on disk: no unsaved mark until a change, and undoing back to
// the opened state clears the mark again.
TEST(Undo, an_opened_file_is_the_saved_state) {
    for (const auto& [path, format] : {std::pair{"/l/new.lrc", LyricsFormat::Lrc},
                                       std::pair{"/l/gbk.txt", LyricsFormat::Text}}) {
        SCOPED_TRACE(path);
        UndoRig rig;
        ASSERT_TRUE(rig.session.isModified());
        rig.session.openLyrics(path, format, {0, 1});
        EXPECT_FALSE(rig.session.isModified());
        rig.session.stamp({0, 1});
        EXPECT_TRUE(rig.session.isModified());
        rig.session.undo({0, 1});
        EXPECT_FALSE(rig.session.isModified());
        rig.session.undo({0, 1});  // the open itself
        EXPECT_TRUE(rig.session.isModified());
    }
}

TEST(Undo, a_failed_save_leaves_the_document_changed) {
    UndoRig rig;
    rig.files.failSavesWith("Disk full");
    EXPECT_ANY_THROW(rig.session.save("/s/song.lrc"));
    EXPECT_TRUE(rig.session.isModified());
}

TEST(Undo, the_clock_and_the_preview_never_enter_the_history) {
    UndoRig rig;
    rig.session.undo({0, 1});
    ASSERT_FALSE(rig.session.canUndo());
    rig.files.put("/s/song.lrc", "[00:01.00]banner\r\n");
    rig.session.loadPreview();
    rig.player.setPosition(63000);
    rig.session.clockTick();
    rig.session.previewTick();
    rig.session.stamp({4, 1});  // the text column: nothing to stamp
    EXPECT_FALSE(rig.session.canUndo());
    EXPECT_TRUE(rig.session.canRedo());
}

TEST(Undo, a_new_change_after_undo_drops_the_redo) {
    UndoRig rig;
    rig.session.stamp({0, 3});
    rig.session.undo({0, 1});
    rig.session.nudge({0, 1}, 10);
    EXPECT_FALSE(rig.session.canRedo());
    EXPECT_EQ(rig.column(0), (std::vector<std::string>{"[00:10.01]", "[00:20.50]", ""}));
}

TEST(Undo, the_current_cell_goes_to_the_changed_row) {
    UndoRig rig;
    rig.session.stamp({0, 3});
    EXPECT_EQ(rig.session.undo({4, 1}), (GridCell{4, 3}));
    rig.session.deleteLine({0, 3});
    // Lines 1 and 2 stay; the undone delete brings line 3 back.
    EXPECT_EQ(rig.session.undo({2, 2}), (GridCell{2, 3}));
    // Only a box changed: the current cell stays.
    rig.session.setSongField(SongField::Album, "LP");
    EXPECT_EQ(rig.session.undo({1, 2}), (GridCell{1, 2}));
}

TEST(Undo, thousands_of_steps_over_a_long_document_undo_exactly) {
    UndoRig rig;
    rig.lyricLines(std::vector<std::string>(1000, "line"));
    rig.session.cellEditEnded();
    const Content before = contentOf(rig.session);
    for (int row = 1; row <= 1000; ++row) rig.session.stamp({0, row});
    for (int row = 1; row <= 1000; ++row) rig.session.undo({0, 1});
    EXPECT_EQ(contentOf(rig.session), before);
}

}  // namespace
