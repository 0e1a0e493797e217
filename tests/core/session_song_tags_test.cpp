// The session's commands for the song's own tags, over fake tags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/lyrics/io_error.h"
#include "core/session/notice.h"
#include "session_rig.h"
#include "support/fake_song_tags.h"

using core::GridCell;
using core::Notice;
using core::SongField;
using core::TextEncoding;
using Texts = std::vector<std::string>;

namespace {

// The rig puts this path on the fake disk and uses it as the key into the fake tags. A lyrics file
// beside it would be /m/a.lrc, which is absent unless a test puts it there.
const std::string kSong = "/m/a.mp3";

// A session whose song has a title, an artist and an album but no lyrics. Tests that need lyrics
// put them in tags.lyrics under kSong.
struct TagsRig : SessionRig {
    FakeSongTags tags;
    TagsRig() {
        // The session goes on reading this same object, so a test may change tags.info or
        // tags.lyrics after the rig is built and the next command sees it.
        session.useSongTags(tags);
        files.put(kSong);
        tags.info[kSong] = {"歌名", "歌手", "专辑"};
    }
    // Title, artist, album, offset, in that order. The song gives values for the first three only,
    // so the fourth shows that filling leaves the offset alone.
    Texts songInfo() {
        return {document().songField(SongField::Title), document().songField(SongField::Artist),
                document().songField(SongField::Album), document().songField(SongField::Offset)};
    }
};

TEST(SessionSongTags, ChoosingASongFillsTheEmptyBoxesAsOneUndoStep) {
    TagsRig rig;
    // Set through the session, not the document, so this is an undo step of its own. The fill is
    // the second step: the first undo empties title and album but keeps "typed", and the second
    // leaves nothing to undo.
    rig.session.setSongField(SongField::Artist, "typed");
    rig.session.openSongs({kSong});
    EXPECT_EQ(rig.songInfo(), (Texts{"歌名", "typed", "专辑", ""}));
    rig.session.undo({0, 1});
    EXPECT_EQ(rig.songInfo(), (Texts{"", "typed", "", ""}));
    rig.session.undo({0, 1});
    EXPECT_FALSE(rig.session.canUndo());
}

TEST(SessionSongTags, FullBoxesAreNotReadAgainAndAMissingSongFillsNothing) {
    TagsRig rig;
    rig.session.songs().text = kSong;
    rig.session.chooseSong();
    // The one read filled all three boxes, and that is what makes the next chooseSong skip the
    // tags.
    EXPECT_EQ(rig.tags.infoReads, 1);
    rig.session.chooseSong();  // all three boxes hold something now
    EXPECT_EQ(rig.tags.infoReads, 1);

    // A fresh rig, because the first one already has full boxes and a step to undo.
    TagsRig other;
    other.session.openSongs({"/m/gone.mp3"});
    EXPECT_EQ(other.songInfo(), (Texts{"", "", "", ""}));
    EXPECT_FALSE(other.session.canUndo());
}

TEST(SessionSongTags, TheMenuCommandOverwritesWhatTheSongHas) {
    TagsRig rig;
    rig.session.songs().text = kSong;
    // The empty artist is the edge case: a value the song lacks must not wipe the box, so "kept"
    // stays while "old" is replaced.
    rig.tags.info[kSong] = {"新", "", "专辑"};
    rig.document().setSongField(SongField::Title, "old");
    rig.document().setSongField(SongField::Artist, "kept");
    rig.session.fillSongInfoFromTags();
    EXPECT_EQ(rig.songInfo(), (Texts{"新", "kept", "专辑", ""}));
}

TEST(SessionSongTags, AGb18030DocumentGetsTheValuesInItsEncoding) {
    TagsRig rig;
    rig.document().setEncoding(TextEncoding::Gb18030);
    rig.session.songs().text = kSong;
    rig.session.fillSongInfoFromTags();
    // The fake converter marks text that went through it with a prefix, so this shows that the
    // value was converted without needing real GB18030 bytes.
    EXPECT_EQ(rig.songInfo()[0], "converted:歌名");
}

TEST(SessionSongTags, CommandsWithoutASongTellTheUser) {
    TagsRig rig;
    rig.session.fillSongInfoFromTags();
    // A path that is set but not on the fake disk gets a different notice from no path at all. The
    // notices are compared in the order of the two commands.
    rig.session.songs().text = "/m/gone.mp3";
    rig.session.saveLyricsToSong();
    EXPECT_EQ(rig.notices.notices,
              (std::vector<Notice>{Notice::OpenSongFirst, Notice::SongMissing}));
    EXPECT_TRUE(rig.tags.writes.empty());
}

TEST(SessionSongTags, OpeningTheSongsLrcTextFillsTheGridAsAnLrcFileWould) {
    TagsRig rig;
    rig.session.songs().text = kSong;
    // The second member holds the synchronised entries, none here, so the times must come from the
    // text. The line with two times becomes one row with a tag in each of columns 0 and 1.
    rig.tags.lyrics[kSong] = {"[ti:T]\n[00:01.00]你好\n[00:02.00][00:04.00]b\n", {}};
    const auto cell = rig.session.openLyricsFromSong({2, 5});
    EXPECT_EQ(rig.column(0), (Texts{"[00:01.00]", "[00:02.00]"}));
    EXPECT_EQ(rig.column(1), (Texts{"", "[00:04.00]"}));
    EXPECT_EQ(rig.column(core::kTextColumn), (Texts{"你好", "b"}));
    // The title comes from the lyrics, the empty boxes from the song, in one step.
    EXPECT_EQ(rig.songInfo(), (Texts{"T", "歌手", "专辑", ""}));
    // The current cell was in row 5, but the song's lyrics fill only two rows, so it comes back in
    // row 2 with its column unchanged.
    EXPECT_EQ(cell, (GridCell{2, 2}));
    rig.session.undo({0, 1});
    EXPECT_EQ(rig.songInfo(), (Texts{"", "", "", ""}));
}

TEST(SessionSongTags, SynchronisedEntriesOpenWhenTheTextHasNoTimes) {
    TagsRig rig;
    rig.session.songs().text = kSong;
    // The text has no times, so the entries are used: 1000 ms becomes [00:01.00] and 2000 ms
    // becomes [00:02.00].
    rig.tags.lyrics[kSong] = {"a\nb\n", {{1000, "a"}, {2000, "b"}}};
    rig.session.openLyricsFromSong({0, 1});
    EXPECT_EQ(rig.column(0), (Texts{"[00:01.00]", "[00:02.00]"}));
    EXPECT_EQ(rig.document().encoding(), TextEncoding::Utf8);
}

TEST(SessionSongTags, LyricsWithoutTimesOpenAsTextLines) {
    TagsRig rig;
    rig.session.songs().text = kSong;
    rig.tags.lyrics[kSong] = {"one\ntwo\n", {}};
    rig.session.openLyricsFromSong({0, 1});
    EXPECT_EQ(rig.column(core::kTextColumn), (Texts{"one", "two"}));
    EXPECT_EQ(rig.column(0), (Texts{"", ""}));
}

// The lines an opened file kept beyond its rows (other headers, its line ends) are that file's:
// the song's lyrics replace them with their own, or with none.
TEST(SessionSongTags, LyricsFromTheSongDropTheLinesTheFileBeforeKept) {
    // One text has headers of its own and the other has none, so the kept lines are once replaced
    // and once emptied. [ti:T] counts as a kept line although it also fills the title box.
    const struct {
        const char* stored;
        std::vector<std::string> keptLines;
    } cases[] = {
        {"[ti:T]\n[re:song]\n[00:01.00]a\n", {"[ti:T]", "[re:song]"}},
        {"one\ntwo\n", {}},
    };
    for (const auto& c : cases) {
        TagsRig rig;
        // The earlier file has two headers and \r\n line ends that neither song text has, so
        // anything left over from it shows in the checks below.
        rig.files.put("/m/old.lrc", "[by:someone]\r\n[length:03:00]\r\n[00:05.00]old\r\n");
        rig.session.openLyrics("/m/old.lrc", core::LyricsFormat::Lrc, {0, 1});
        rig.session.songs().text = kSong;
        rig.tags.lyrics[kSong] = {c.stored, {}};
        rig.session.openLyricsFromSong({0, 1});
        Texts kept;
        for (const core::KeptLine& line : rig.document().layout().lines) kept.push_back(line.bytes);
        EXPECT_EQ(kept, c.keptLines) << c.stored;
        EXPECT_EQ(rig.document().layout().lineEnd, core::LineEnd::Lf) << c.stored;
    }
}

TEST(SessionSongTags, ASongWithoutLyricsLeavesTheGridAndTellsTheUser) {
    TagsRig rig;
    rig.session.songs().text = kSong;
    rig.lyricLines({"mine"});
    rig.session.openLyricsFromSong({0, 1});
    EXPECT_EQ(rig.column(core::kTextColumn), (Texts{"mine"}));
    EXPECT_EQ(rig.notices.notices, (std::vector<Notice>{Notice::NoLyricsInSong}));
}

TEST(SessionSongTags, SavingIntoTheSongWritesUtf8LrcTextAndEntries) {
    TagsRig rig;
    rig.session.songs().text = kSong;
    rig.lyricLines({"你好"});
    rig.document().setCell(0, 1, "[00:01.00]");
    rig.document().setSongField(SongField::Title, "T");
    rig.session.saveLyricsToSong();
    ASSERT_EQ(rig.tags.writes.size(), 1u);
    const core::LyricsForSong& written = rig.tags.writes[0].second;
    EXPECT_EQ(rig.tags.writes[0].first, kSong);
    // One grid is written in three forms. The LRC text has its header lines even when their boxes
    // are empty, the plain text drops headers and times, and the entries give the time in
    // milliseconds, 1000 for [00:01.00].
    EXPECT_EQ(written.lrcText, "[ti:T]\n[ar:]\n[al:]\n[offset:]\n[00:01.00]你好\n");
    EXPECT_EQ(written.plainText, "你好\n");
    EXPECT_EQ(written.synced, (std::vector<core::TimedText>{{1000, "你好"}}));
    EXPECT_EQ(rig.notices.notices, (std::vector<Notice>{Notice::LyricsSavedInSong}));
}

TEST(SessionSongTags, AGb18030DocumentIsSavedIntoTheSongAsUtf8) {
    TagsRig rig;
    rig.session.songs().text = kSong;
    rig.document().setEncoding(TextEncoding::Gb18030);
    rig.session.saveLyricsToSong();
    // The save converts once, even though it hands over the lyrics in more than one form.
    ASSERT_EQ(rig.converter.calls.size(), 1u);
    EXPECT_EQ(rig.converter.calls[0].from, TextEncoding::Gb18030);
    EXPECT_EQ(rig.converter.calls[0].to, TextEncoding::Utf8);
}

TEST(SessionSongTags, AFailedWriteReachesTheErrorBox) {
    TagsRig rig;
    rig.session.songs().text = kSong;
    rig.tags.failWritesWith = "Disk full";
    EXPECT_THROW(rig.session.saveLyricsToSong(), core::IoError);
    // The error leaves as an exception, and the notice that the lyrics were saved must not appear.
    EXPECT_TRUE(rig.notices.notices.empty());
}

TEST(SessionSongTags, ThePreviewShowsStoredLyricsOnlyWhenNoFileIsBesideTheSong) {
    TagsRig rig;
    rig.tags.lyrics[kSong] = {"[00:01.00]stored\n", {}};
    rig.session.songs().text = kSong;
    rig.session.play();
    EXPECT_TRUE(rig.state().bannerVisible);
    ASSERT_EQ(rig.state().preview.count, 1);
    EXPECT_EQ(rig.state().preview.lines[0].text, "stored");

    // The stored lyrics are still in the tags, so the second play proves that the file wins, and
    // that the lyrics are looked up again at each play.
    rig.files.put("/m/a.lrc", "[00:02.00]beside\n");
    rig.session.play();
    ASSERT_EQ(rig.state().preview.count, 1);
    EXPECT_EQ(rig.state().preview.lines[0].text, "beside");
}

TEST(SessionSongTags, WithoutTagsASongHasNoLyricsAndCannotBeWritten) {
    // The plain rig never calls useSongTags. Playing still works without a banner, but saving has
    // nowhere to write and must throw instead of seeming to succeed.
    SessionRig rig;
    rig.files.put(kSong);
    rig.session.songs().text = kSong;
    rig.session.play();
    EXPECT_FALSE(rig.state().bannerVisible);
    EXPECT_THROW(rig.session.saveLyricsToSong(), core::IoError);
}

}  // namespace
