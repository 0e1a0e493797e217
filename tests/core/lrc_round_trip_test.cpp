// Lyrics files as they come from download sites and other tools: opened and saved unedited,
// every line that is not blank comes back byte for byte, in its place, with the file's line
// ends; the lines the boxes and the grid do not show move with the rows and undo as they do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/lyrics/document_history.h"
#include "core/lyrics/lrc_reader.h"
#include "core/lyrics/lrc_writer.h"
#include "core/lyrics/lyrics_document.h"
#include "core/timing/word_times.h"

using namespace core;

namespace {

// `saved` differs from `file` in three ways: blank lines are gone, header lines missing from the
// four are added, and a last line without a line end gets one.
struct RoundTrip {
    std::string name;
    std::string file;
    std::string saved;  // what an unedited save writes
};

void PrintTo(const RoundTrip& c, std::ostream* os) {
    *os << c.name;
}

// Enhanced LRC as players and lyrics sites write it: word tags with and without blanks around
// them, 1 to 3 fraction digits, closing tags, voices, background lines and tags that are not
// quite tags. An unedited save writes it back as it was.
const std::string kEveryWordTimeForm =
    "[ti:T]\n[ar:A]\n[al:B]\n[offset:0]\n"
    "[00:12.00]<00:12.00>Hello <00:12.48>world <00:13.10>\n"
    "[00:14.00] <00:14.00> line 1 word 1 <00:14.50> line 1 word 2 <00:15.00>\n"
    "[00:16.0]<00:16.0>one<00:16.5>digit\n"
    "[00:17.000]<00:17.000>\xE4\xBD\xA0<00:17.345>\xE5\xA5\xBD<00:17.999>\n"
    "[00:18.00]v1:<00:18.00>first <00:18.40>voice <00:19.00>\n"
    "[bg:<00:18.60>ooh <00:19.20>]\n"
    "[00:19.50]v2: <00:19.50> second <00:20.00> voice\n"
    "[bg: <00:20.10> ah <00:20.40> ]\n"
    "[00:21.00]<00:21.00><00:21.20>gap <00:21.50>\n"
    "[00:22.00]I <3 <00:22.5x>you <0:22.2222> <:22.00> <00:22.00]\n";

// Cases for what an unedited save may change and what it must keep. "[ar:A]\n[by:x]\n" lacks three
// of the four headers; they are added empty right behind [ar:A], in the order ti, al, offset, and
// so stand before [by:x]. A file with none of the four gets them all at its start. Where all four
// are there, their order in the file is kept, even with a lyric line in front of them.
std::vector<RoundTrip> roundTrips() {
    // Some lines hold more than the parsed values tell. "[ti:T)" has the title "T" but must come
    // back with its odd last byte, and with two title lines both are kept although only one value
    // can be in force. In the case with two byte order marks, reading skips the first and leaves
    // the second in the text; saving has to put one in front again, or the next read would take
    // the mark from the text.
    return {
        {"lf_with_other_headers_and_blank_lines",
         "[ti:晴天]\n[ar:周杰伦]\n[al:叶惠美]\n[by:lrc-maker]\n[offset:0]\n\n"
         "[00:00.00] 作词 : 周杰伦\n[00:29.34]故事的小黄花\n\n[01:02.50][02:10.00]副歌\n",
         "[ti:晴天]\n[ar:周杰伦]\n[al:叶惠美]\n[by:lrc-maker]\n[offset:0]\n"
         "[00:00.00] 作词 : 周杰伦\n[00:29.34]故事的小黄花\n[01:02.50][02:10.00]副歌\n"},
        {"crlf_headers_of_every_kind_and_word_times",
         "[id:$00000000]\r\n[ar:Band]\r\n[ti:Song]\r\n[al:Album]\r\n[au:Writer]\r\n"
         "[length: 03:20]\r\n[by:someone]\r\n[re:Some Editor]\r\n[ve:1.0]\r\n[la:en]\r\n"
         "[offset:+120]\r\n[kana:1か1し]\r\n"
         "[00:12.34]<00:12.34>Hel<00:12.80>lo <00:13.10>world\r\n"
         "[00:15.000]three-digit fraction\r\n[1:05.5]short form\r\n",
         "[id:$00000000]\r\n[ar:Band]\r\n[ti:Song]\r\n[al:Album]\r\n[au:Writer]\r\n"
         "[length: 03:20]\r\n[by:someone]\r\n[re:Some Editor]\r\n[ve:1.0]\r\n[la:en]\r\n"
         "[offset:+120]\r\n[kana:1か1し]\r\n"
         "[00:12.34]<00:12.34>Hel<00:12.80>lo <00:13.10>world\r\n"
         "[00:15.000]three-digit fraction\r\n[1:05.5]short form\r\n"},
        {"word_times_of_every_form", kEveryWordTimeForm, kEveryWordTimeForm},
        {"headers_between_and_after_the_lyrics",
         "[ti:T]\n[ar:A]\n[al:B]\n[offset:0]\n[00:01.00]one\n[by:middle]\n[00:02.00]two\n"
         "[length:03:00]\n",
         "[ti:T]\n[ar:A]\n[al:B]\n[offset:0]\n[00:01.00]one\n[by:middle]\n[00:02.00]two\n"
         "[length:03:00]\n"},
        {"box_headers_in_another_order_stay_where_they_were",
         "[ar:A]\r\n[offset:-50]\r\n[ti:T]\r\n[al:B]\r\n[00:01.00]x\r\n",
         "[ar:A]\r\n[offset:-50]\r\n[ti:T]\r\n[al:B]\r\n[00:01.00]x\r\n"},
        {"missing_box_headers_follow_the_last_one", "[ar:A]\n[by:x]\n[00:01.00]one\n",
         "[ar:A]\n[ti:]\n[al:]\n[offset:]\n[by:x]\n[00:01.00]one\n"},
        {"no_headers_at_all_start_with_the_four", "[00:01.00]one\n[00:02.00]two",
         "[ti:]\n[ar:]\n[al:]\n[offset:]\n[00:01.00]one\n[00:02.00]two\n"},
        {"lines_without_text_or_tags_and_five_tags",
         "[ti:T]\n[ar:]\n[al:]\n[offset:]\n[00:10.00]\ninstrumental\n"
         "[00:01.00][00:02.00][00:03.00][00:04.00][00:05.00]five\n[00:20.00][chorus]\n",
         "[ti:T]\n[ar:]\n[al:]\n[offset:]\n[00:10.00]\ninstrumental\n"
         "[00:01.00][00:02.00][00:03.00][00:04.00][00:05.00]five\n[00:20.00][chorus]\n"},
        {"blanks_around_a_header_line_stay",
         "[ti:T]\n[ar:]\n[al:]\n[offset:]\n  [by:x] \t\n[ti:T2]\n[00:01.00]a\n",
         "[ti:T]\n[ar:]\n[al:]\n[offset:]\n  [by:x] \t\n[ti:T2]\n[00:01.00]a\n"},
        {"cr_only_line_ends", "[ti:T]\r[ar:]\r[al:]\r[offset:]\r[re:x]\r[00:01.00]a\r",
         "[ti:T]\r[ar:]\r[al:]\r[offset:]\r[re:x]\r[00:01.00]a\r"},
        {"a_first_line_that_begins_with_a_byte_order_mark_keeps_it",
         "\xEF\xBB\xBF\xEF\xBB\xBFx\n[ti:T]\n[ar:]\n[al:]\n[offset:]\n",
         "\xEF\xBB\xBF\xEF\xBB\xBFx\n[ti:T]\n[ar:]\n[al:]\n[offset:]\n"},
        {"bracket_free_header_line_of_an_odd_end_is_kept_as_read",
         "[ti:T)\n[ar:]\n[al:]\n[offset:]\n[00:01.00]a\n",
         "[ti:T)\n[ar:]\n[al:]\n[offset:]\n[00:01.00]a\n"},
    };
}

class LrcRoundTripTest : public testing::TestWithParam<RoundTrip> {};

TEST_P(LrcRoundTripTest, UneditedSaveKeepsEveryLine) {
    const LrcDocument document = parseLrc(GetParam().file);
    EXPECT_EQ(formatLrc(document), GetParam().saved);
    // And what was saved reads back to the same document.
    const LrcDocument again = parseLrc(GetParam().saved);
    // Header and rows must match although the saved bytes may differ from the first file, for
    // instance by the blank lines left out.
    EXPECT_EQ(again.header, document.header);
    EXPECT_EQ(again.rows, document.rows);
    // Saving a second time must change nothing more: added headers are not added again.
    EXPECT_EQ(formatLrc(again), GetParam().saved);
    // The words of every text, with their times, are its bytes again.
    for (const LyricRowView row : document.rows) {
        // This holds for texts without word times too, and for near misses such as "<00:22.5x>",
        // which must come through unchanged.
        EXPECT_EQ(formatWordTimes(parseWordTimes(row[kTextColumn])), row[kTextColumn]);
    }
}

INSTANTIATE_TEST_SUITE_P(DownloadedFiles, LrcRoundTripTest, testing::ValuesIn(roundTrips()),
                         [](const auto& row) { return row.param.name; });

// Hands the three parts of a parsed file to an editable document: song information, rows and
// layout. In the result row 0 is the header row, so the first lyric line is row 1. `lrc` is not
// const because its layout is moved out, which is done last.
LyricsDocument documentOf(const std::string& file) {
    LrcDocument lrc = parseLrc(file);
    LyricsDocument document;
    document.setSongInfo(lrc.header);
    document.replaceLines(lrc.rows.lyricRows());
    document.setLayout(std::move(lrc.layout));
    return document;
}

// Saves from the document's own parts. The layout has to be passed along, since the song
// information and the rows do not tell where the other header lines stood or which line ends the
// file had.
std::string saved(const LyricsDocument& document) {
    return formatLrc(document.songInfo(), document.lines(), document.layout());
}

// Has one kept line in each kind of place: [by:x] among the four headers, [re:mid] between the
// rows and [length:1] behind the last row. With all four headers present, no blank lines and a
// final line end, an unedited save gives exactly these bytes.
const std::string kFile =
    "[ti:T]\n[ar:A]\n[al:B]\n[by:x]\n[offset:0]\n[00:01.00]one\n[re:mid]\n"
    "[00:02.00]two\n[length:1]\n";

TEST(KeptLines, AnEditedBoxIsWrittenWhereItsLineWasAndTheOthersStay) {
    LyricsDocument document = documentOf(kFile);
    document.setSongField(SongField::Title, "New");
    // The offset line stands behind [by:x], apart from the other three, so this shows that a new
    // value goes to its own line and not into a block of four.
    document.setSongField(SongField::Offset, "-20");
    EXPECT_EQ(saved(document),
              "[ti:New]\n[ar:A]\n[al:B]\n[by:x]\n[offset:-20]\n[00:01.00]one\n[re:mid]\n"
              "[00:02.00]two\n[length:1]\n");
}

TEST(KeptLines, MoveWithInsertedAndDeletedRows) {
    LyricsDocument document = documentOf(kFile);
    document.insertLineAfter(1);  // between "one" and "[re:mid]"
    // Gives the new row a text, so that its place can be seen in the saved file: it comes behind
    // [re:mid], which stays next to "one".
    document.setCell(kTextColumn, 2, "new");
    EXPECT_EQ(saved(document),
              "[ti:T]\n[ar:A]\n[al:B]\n[by:x]\n[offset:0]\n[00:01.00]one\n"
              "[re:mid]\nnew\n[00:02.00]two\n[length:1]\n");
    // Takes out "one". [re:mid] stays and now follows the header lines directly, still in front of
    // "new".
    document.deleteLine(1);
    EXPECT_EQ(saved(document),
              "[ti:T]\n[ar:A]\n[al:B]\n[by:x]\n[offset:0]\n[re:mid]\nnew\n"
              "[00:02.00]two\n[length:1]\n");
    document.setRowCount(1);  // every row gone: the kept lines stay, in their order
    EXPECT_EQ(saved(document),
              "[ti:T]\n[ar:A]\n[al:B]\n[by:x]\n[offset:0]\n[re:mid]\n"
              "[length:1]\n");
}

TEST(KeptLines, UndoOfAnInsertAndADeletePutsThemBack) {
    LyricsDocument document = documentOf(kFile);
    DocumentHistory history;
    // Makes the unedited document the starting state, to which the second undo returns.
    history.reset(document);
    document.deleteLine(1);
    history.record(document);
    // Row 0 is the header row, so the empty line becomes the first lyric line, in front of
    // [re:mid] or behind it.
    document.insertLineAfter(0);
    history.record(document);
    // Two changes were recorded, so two undos lead back to the start: the first takes back the
    // insert, the second the deletion.
    history.undo(document);
    history.undo(document);
    // The layout must come back along with the rows; otherwise [re:mid] would not stand between
    // "one" and "two" again.
    EXPECT_EQ(saved(document), formatLrc(parseLrc(kFile)));
    EXPECT_EQ(saved(document), kFile);
    // One redo repeats the deletion alone, so "one" is gone and no empty line is there yet.
    history.redo(document);
    EXPECT_EQ(saved(document),
              "[ti:T]\n[ar:A]\n[al:B]\n[by:x]\n[offset:0]\n[re:mid]\n"
              "[00:02.00]two\n[length:1]\n");
}

TEST(KeptLines, NewDocumentIsWrittenWithCrLf) {
    const LyricsDocument document;  // the header row and one empty line
    // The header row adds nothing behind the four header lines; the bare CR LF at the end is the
    // empty row.
    EXPECT_EQ(saved(document), "[ti:]\r\n[ar:]\r\n[al:]\r\n[offset:]\r\n\r\n");
}

}  // namespace
