// Open lyrics, Save and the two line commands of the session.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/lyrics/io_error.h"
#include "core/lyrics/lyrics_row_limit.h"
#include "core/session/session.h"
#include "session_rig.h"

using core::GridCell;
using core::LyricsFormat;
using core::SongField;
using core::TextEncoding;
using Texts = std::vector<std::string>;

namespace {

// "你好" in GB18030: not UTF-8, so a file holding it is read as GB18030.
const std::string kGbHello = "\xC4\xE3\xBA\xC3";

// One file to open and the document expected afterwards. Every case starts from the same five
// lines and song info, so whatever differs comes from the file.
struct OpenCase {
    const char* name;
    std::string path;
    // Counts only when the name has no extension that decides: words.txt is read as text although
    // Lrc was chosen, and song.lrc as LRC although Text was chosen.
    LyricsFormat chosenInDialog;
    std::string bytes;
    // after
    int rowCount;
    // The table looks at columns 0 and 2 only, so the second of three tags on a line, which
    // belongs in column 1, does not appear in a case.
    Texts tags0;  // column 0 of the lyric rows
    Texts tags2;
    Texts texts;
    Texts songInfo;  // title, artist, album, offset
    TextEncoding encoding;
    // The cell keeps its column and its row is clamped to the last one left, so {2, 3} becomes {2,
    // 1} in a document of one line. It is empty when no lyric row remains.
    std::optional<GridCell> current;  // from {2, 3}
};

// A text file carries no song info, so these values must survive opening one. They have to match
// what the test sets before it opens the file.
const Texts kInfoBefore = {"Title", "Artist", "Album", "0"};

// Row counts include the header row, so three lyric lines give 4. A text file keeps a leading time
// tag as part of the text, and one with blank lines only leaves the five rows in place but empties
// them. An LRC file replaces all four song fields, so a field it does not name becomes empty, and
// header lines such as [by:Me] make no lyric row.
const OpenCase kOpenCases[] = {
    {"text_lines_trimmed_blank_skipped",
     "/l/words.txt",
     LyricsFormat::Lrc,
     "  one \r\n\r\n\ttwo\r\n[00:01.00]three\r\n",
     4,
     {"", "", ""},
     {"", "", ""},
     {"one", "two", "[00:01.00]three"},
     kInfoBefore,
     TextEncoding::Utf8,
     GridCell{2, 3}},
    {"text_fewer_lines_clamp_the_cell",
     "/l/words.txt",
     LyricsFormat::Text,
     "one\r\n",
     2,
     {""},
     {""},
     {"one"},
     kInfoBefore,
     TextEncoding::Utf8,
     GridCell{2, 1}},
    {"text_blank_lines_only_empty_the_rows", "/l/words.txt", LyricsFormat::Text, " \r\n\r\n", 6,
     Texts(5, ""), Texts(5, ""), Texts(5, ""), kInfoBefore, TextEncoding::Utf8, GridCell{2, 3}},
    {"text_in_gb18030_converts_the_song_info",
     "/l/words.txt",
     LyricsFormat::Text,
     kGbHello + "\r\n",
     2,
     {""},
     {""},
     {kGbHello},
     {"converted:Title", "converted:Artist", "converted:Album", "converted:0"},
     TextEncoding::Gb18030,
     GridCell{2, 1}},
    {"lrc_lines_and_headers",
     "/l/song.lrc",
     LyricsFormat::Text,
     "[ti:Song]\r\n[00:01.00][00:02.00][00:03.00]Hi\r\n[by:Me]\r\n\r\n[00:04.00]Ho\r\n",
     3,
     {"[00:01.00]", "[00:04.00]"},
     {"[00:03.00]", ""},
     {"Hi", "Ho"},
     {"Song", "", "", ""},
     TextEncoding::Utf8,
     GridCell{2, 2}},
    {"lrc_chosen_in_dialog_for_a_name_without_extension",
     "/l/song",
     LyricsFormat::Lrc,
     "[ar:Singer]\r\n[00:04.00]Ho\r\n",
     2,
     {"[00:04.00]"},
     {""},
     {"Ho"},
     {"", "Singer", "", ""},
     TextEncoding::Utf8,
     GridCell{2, 1}},
    {"lrc_without_lyric_lines_keeps_the_header_alone",
     "/l/song.lrc",
     LyricsFormat::Lrc,
     "[ti:Song]\r\n[by:Me]\r\n\r\n",
     1,
     {},
     {},
     {},
     {"Song", "", "", ""},
     TextEncoding::Utf8,
     std::nullopt},
    {"lrc_in_gb18030_takes_its_own_song_info",
     "/l/song.lrc",
     LyricsFormat::Lrc,
     "[ti:" + kGbHello + "]\r\n[00:01.00]" + kGbHello + "\r\n",
     2,
     {"[00:01.00]"},
     {""},
     {kGbHello},
     {kGbHello, "", "", ""},
     TextEncoding::Gb18030,
     GridCell{2, 1}},
};

class OpenLyricsTable : public testing::TestWithParam<OpenCase> {};

TEST_P(OpenLyricsTable, fills_the_document) {
    const OpenCase& c = GetParam();
    SessionRig rig;
    rig.lyricLines({"a", "b", "c", "d", "e"});
    // A tag from before the opening. It sits in column 2 of row 3, so a case that still has three
    // rows shows it if the old cells are not cleared.
    rig.document().setCell(2, 3, "[07:07.07]");
    rig.document().setSongField(SongField::Title, "Title");
    rig.document().setSongField(SongField::Artist, "Artist");
    rig.document().setSongField(SongField::Album, "Album");
    rig.document().setSongField(SongField::Offset, "0");
    rig.files.put(c.path, c.bytes);

    const std::optional<GridCell> current =
        rig.session.openLyrics(c.path, c.chosenInDialog, {2, 3});

    const auto& doc = rig.document();
    EXPECT_EQ(doc.rowCount(), c.rowCount);
    EXPECT_EQ(rig.column(0), c.tags0);
    EXPECT_EQ(rig.column(2), c.tags2);
    EXPECT_EQ(rig.column(core::kTextColumn), c.texts);
    EXPECT_EQ((Texts{doc.songField(SongField::Title), doc.songField(SongField::Artist),
                     doc.songField(SongField::Album), doc.songField(SongField::Offset)}),
              c.songInfo);
    EXPECT_EQ(doc.encoding(), c.encoding);
    EXPECT_EQ(current, c.current);
    // Opening lyrics must leave the player alone, so a song can go on playing meanwhile.
    EXPECT_TRUE(rig.player.calls().empty());
}

INSTANTIATE_TEST_SUITE_P(Session, OpenLyricsTable, testing::ValuesIn(kOpenCases),
                         caseName<OpenCase>);

// The converter in the rig records its calls and marks what it converts. The first file turns
// UTF-8 into GB18030, the second finds GB18030 already set and adds no calls, and the third turns
// it back.
TEST(SessionOpenLyrics, converts_the_song_info_only_when_the_encoding_changes) {
    SessionRig rig;
    rig.document().setSongField(SongField::Title, "T");
    rig.files.put("/l/gb.txt", kGbHello + "\r\n");
    rig.files.put("/l/gb2.txt", kGbHello + kGbHello + "\r\n");
    rig.files.put("/l/utf8.txt", "plain\r\n");

    rig.session.openLyrics("/l/gb.txt", LyricsFormat::Text, {0, 1});
    rig.session.openLyrics("/l/gb2.txt", LyricsFormat::Text, {0, 1});  // GB18030 again
    rig.session.openLyrics("/l/utf8.txt", LyricsFormat::Text, {0, 1});

    using Call = MarkingTextConverter::Call;
    // Four calls for each change of encoding, one for each song field even if it is empty. The
    // title of the second round is the result of the first, which shows that the converted text
    // was stored.
    const std::vector<Call> expected = {
        {"T", TextEncoding::Utf8, TextEncoding::Gb18030},
        {"", TextEncoding::Utf8, TextEncoding::Gb18030},
        {"", TextEncoding::Utf8, TextEncoding::Gb18030},
        {"", TextEncoding::Utf8, TextEncoding::Gb18030},
        {"converted:T", TextEncoding::Gb18030, TextEncoding::Utf8},
        {"", TextEncoding::Gb18030, TextEncoding::Utf8},
        {"", TextEncoding::Gb18030, TextEncoding::Utf8},
        {"", TextEncoding::Gb18030, TextEncoding::Utf8},
    };
    EXPECT_EQ(rig.converter.calls, expected);
    EXPECT_EQ(rig.document().encoding(), TextEncoding::Utf8);
}

// A file that cannot be read, or one of more lines than the memory allows (half a million
// one-letter lines: over 300 MB of rows from a 1 MB file), is refused before anything changes.
TEST(SessionOpenLyrics, a_refused_file_changes_nothing) {
    // Each line is one byte and a newline, so 500000 lines make a file of 1000000 bytes. The byte
    // is not valid UTF-8 by itself.
    std::string oneLetterLines;
    for (int line = 0; line < 500000; ++line) oneLetterLines += "\xB8\n";  // GBK's first half
    const struct {
        std::string content;
        bool readFails;
        const char* message;
    } refusals[] = {
        {"[ti:New]\r\n[00:09.00]new\r\n", true, "File access denied"},
        {oneLetterLines, false, "歌词行太多，不能打开!"},
    };
    for (const auto& refusal : refusals) {
        // The two names lead to the text reader and the LRC reader, and each has to refuse before
        // it touches the document.
        for (const char* path : {"/l/words.txt", "/l/song.lrc"}) {
            SessionRig rig;
            rig.lyricLines({"a", "b"});
            rig.document().setCell(0, 1, "[00:01.00]");
            rig.document().setSongField(SongField::Title, "Title");
            rig.document().setEncoding(TextEncoding::Utf8);
            rig.files.put(path, refusal.content);
            if (refusal.readFails) rig.files.failReadsWith("File access denied");

            // The inner catch checks the message and throws again, because EXPECT_THROW sees only
            // the type of what leaves the block.
            EXPECT_THROW(
                {
                    try {
                        rig.session.openLyrics(path, LyricsFormat::Text, {0, 1});
                    } catch (const core::IoError& error) {
                        EXPECT_STREQ(error.what(), refusal.message);
                        throw;
                    }
                },
                core::IoError);

            EXPECT_EQ(rig.column(core::kTextColumn), (Texts{"a", "b"})) << path;
            EXPECT_EQ(rig.column(0), (Texts{"[00:01.00]", ""})) << path;
            EXPECT_EQ(rig.document().songField(SongField::Title), "Title") << path;
            EXPECT_EQ(rig.document().encoding(), TextEncoding::Utf8) << path;
            // Converting the song info is part of a change of encoding, so it too has to wait
            // until the file is accepted.
            EXPECT_TRUE(rig.converter.calls.empty()) << path;
        }
    }
}

// Files of lines of any usual length open whatever their size; only lines far shorter than a
// row's cost are refused.
TEST(LyricRowLimit, keeps_memory_within_twenty_times_the_file) {
    constexpr std::size_t kMB = 1024 * 1024;
    const struct {
        std::size_t fileBytes;
        std::size_t rows;
        bool opens;
    } cases[] = {
        {10 * 1024, 5000, true},       // a song's lyrics
        {22 * kMB, 500000, true},      // 2 million tags, four a line
        {100 * kMB, 2000000, true},    // lines of 50 bytes
        {kMB, 500000, false},          // one-letter lines
        {100 * kMB, 50 * kMB, false},  // one-letter lines
        {100 * kMB, 10 * kMB, false},  // ten-letter lines
    };
    for (const auto& c : cases) {
        // A file with exactly the allowed number of rows still opens.
        EXPECT_EQ(c.rows <= core::maxLyricRowsFor(c.fileBytes), c.opens)
            << c.rows << " rows in " << c.fileBytes << " bytes";
    }
}

TEST(SessionSave, writes_the_song_info_and_every_lyric_row) {
    SessionRig rig;
    rig.lyricLines({"Hi", "", "Ho"});
    rig.document().setCell(0, 1, "[00:01.00]");
    rig.document().setCell(1, 1, "[00:02.00]");
    rig.document().setSongField(SongField::Title, "Song");
    rig.document().setSongField(SongField::Offset, "-500");

    rig.session.save("/l/out");

    // Fatal on purpose, since the next line reads the first save and would go out of bounds if
    // there were none.
    ASSERT_EQ(rig.files.saves().size(), 1U);
    const FakeFileAccess::Save& save = rig.files.saves()[0];
    EXPECT_EQ(save.path, "/l/out");  // as the dialog returned it, no extension added
    EXPECT_EQ(save.songInfo.title, "Song");
    EXPECT_EQ(save.songInfo.artist, "");
    EXPECT_EQ(save.songInfo.album, "");
    EXPECT_EQ(save.songInfo.offset, "-500");
    ASSERT_EQ(save.rows.size(), 3U);
    EXPECT_EQ(save.rows[0], (core::LyricRow{"[00:01.00]", "[00:02.00]", "", "", "Hi"}));
    // The blank line in the middle is saved as an empty row. Dropping it would lose a line the
    // user left there and move the ones after it up.
    EXPECT_EQ(save.rows[1], core::LyricRow{});
    EXPECT_EQ(save.rows[2], (core::LyricRow{"", "", "", "", "Ho"}));
}

TEST(SessionSave, a_failed_save_is_an_error_and_keeps_the_document) {
    SessionRig rig;
    rig.lyricLines({"Hi"});
    rig.files.failSavesWith("Disk full");
    // The error has to reach the caller. The lines stay as they were, so the user can try again
    // with another path.
    EXPECT_THROW(rig.session.save("/l/out.lrc"), core::IoError);
    EXPECT_EQ(rig.column(core::kTextColumn), Texts{"Hi"});
    EXPECT_TRUE(rig.files.saves().empty());
}

// Only an extension in the last part of the path is replaced. The dot in the folder m.dir does not
// count, a.b.MP3 loses just its last part, and an empty song path still gives a usable ending.
TEST(SessionSave, proposes_the_song_path_with_lrc) {
    const std::pair<std::string, std::string> cases[] = {
        {"/m/a.mp3", "/m/a.lrc"},
        {"/m/a.b.MP3", "/m/a.b.lrc"},
        {"/m/noext", "/m/noext.lrc"},
        {"/m.dir/song", "/m.dir/song.lrc"},
        {"", ".lrc"},
    };
    for (const auto& [song, proposed] : cases) {
        SessionRig rig;
        rig.session.songs().text = song;
        EXPECT_EQ(rig.session.proposedLyricsName(), proposed) << song;
    }
}

enum class LineCommand { Insert, Delete };

// The lines before and after one insert or delete, together with the cell that was current and the
// one the command returns.
struct LineCase {
    const char* name;
    Texts before;
    LineCommand command;
    GridCell current;
    Texts after;
    std::optional<GridCell> currentAfter;
};

// An insert returns the cell it was given, not the new line, except with no lines, where row 0 is
// the header and the answer is the first cell of the new row. A delete keeps the row number, which
// now holds the line that followed, moves up after the last line, and returns nothing once no line
// is left.
const LineCase kLineCases[] = {
    {"insert_after_the_first",
     {"A", "B", "C"},
     LineCommand::Insert,
     {2, 1},
     {"A", "", "B", "C"},
     GridCell{2, 1}},
    {"insert_after_the_last",
     {"A", "B", "C"},
     LineCommand::Insert,
     {4, 3},
     {"A", "B", "C", ""},
     GridCell{4, 3}},
    {"insert_into_no_lines", {}, LineCommand::Insert, {3, 0}, {""}, GridCell{0, 1}},
    {"delete_in_the_middle",
     {"A", "B", "C"},
     LineCommand::Delete,
     {1, 2},
     {"A", "C"},
     GridCell{1, 2}},
    {"delete_the_first", {"A", "B", "C"}, LineCommand::Delete, {1, 1}, {"B", "C"}, GridCell{1, 1}},
    {"delete_the_last_moves_up",
     {"A", "B", "C"},
     LineCommand::Delete,
     {3, 3},
     {"A", "B"},
     GridCell{3, 2}},
    {"delete_the_only_line", {"A"}, LineCommand::Delete, {0, 1}, {}, std::nullopt},
};

class LineTable : public testing::TestWithParam<LineCase> {};

TEST_P(LineTable, inserts_and_deletes) {
    const LineCase& c = GetParam();
    SessionRig rig;
    rig.lyricLines(c.before);
    // Gives each line a tag whose minute is its row number, so A gets 01, B gets 02 and C gets 03.
    // One digit is enough for the short tables here.
    for (int row = 1; row <= static_cast<int>(c.before.size()); ++row)
        rig.document().setCell(0, row, "[0" + std::to_string(row) + ":00.00]");

    std::optional<GridCell> current;
    if (c.command == LineCommand::Insert) {
        current = rig.session.insertLineAfter(c.current);
    } else {
        current = rig.session.deleteLine(c.current);
    }

    EXPECT_EQ(rig.column(core::kTextColumn), c.after);
    // One more than the lines because the header row counts, also when no line is left.
    EXPECT_EQ(rig.document().rowCount(), static_cast<int>(c.after.size()) + 1);
    EXPECT_EQ(current, c.currentAfter);
    // Whole lines move: each tag stays with its text, the new line is empty.
    for (int row = 1; row < rig.document().rowCount(); ++row) {
        const std::string& text = rig.document().cell(core::kTextColumn, row);
        // Works the tag out from the letter and not from the row. With B deleted, C stands in row
        // 2 and must still carry minute 03, so a command that moved only the text would fail here.
        const std::string expectedTag =
            text.empty() ? "" : "[0" + std::to_string(text[0] - 'A' + 1) + ":00.00]";
        EXPECT_EQ(rig.document().cell(0, row), expectedTag) << "row " << row;
    }
}

INSTANTIATE_TEST_SUITE_P(Session, LineTable, testing::ValuesIn(kLineCases), caseName<LineCase>);

}  // namespace
