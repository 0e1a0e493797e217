// Lyrics as song tags keep them: LRC text into entries and plain text, and back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/songs/embedded_lyrics.h"
#include "session_rig.h"

using core::LyricsForSong;
using core::StoredLyrics;
using core::TimedText;
using Entries = std::vector<TimedText>;

namespace core {
// Declared in the namespace of TimedText, because GoogleTest finds PrintTo by argument-dependent
// lookup, also for entries inside a vector. A failure then shows 1000:"a" instead of raw bytes.
void PrintTo(const TimedText& entry, std::ostream* out) {
    *out << entry.timeMs << ":" << testing::PrintToString(entry.text);
}
}  // namespace core

namespace {

// One LRC input and the three forms that a single lyricsForSong call must give: normalised LRC
// text, words without tags, and timed entries.
struct ToSongCase {
    const char* name;
    std::string lrc;
    std::string lrcText;
    std::string plainText;
    Entries synced;
};

// In the word-time case the line tag and the equal first word tag give one entry at 1000, not two.
// The second line's first entry starts with a line feed, "\nHi ", while the first line needs no
// mark. Header lines stay in the LRC text but appear in neither the plain text nor the entries.
const ToSongCase kToSongCases[] = {
    {"crlf_lines_become_lf_and_headers_stay_in_the_lrc_text",
     "[ti:歌]\r\n[ar:A]\r\n[00:01.00]你好\r\n[00:02.50]world\r\n",
     "[ti:歌]\n[ar:A]\n[00:01.00]你好\n[00:02.50]world\n",
     "你好\nworld\n",
     {{1000, "你好"}, {2500, "world"}}},
    {"a_byte_order_mark_is_dropped_and_a_last_line_gets_its_end",
     "\xEF\xBB\xBF[00:01.00]a\n[00:02.00]b",
     "[00:01.00]a\n[00:02.00]b\n",
     "a\nb\n",
     {{1000, "a"}, {2000, "b"}}},
    {"a_line_of_two_tags_gives_two_entries_sorted_by_time",
     "[00:05.00]x\n[00:01.00][00:09.00]chorus\n",
     "[00:05.00]x\n[00:01.00][00:09.00]chorus\n",
     "x\nchorus\n",
     {{1000, "chorus"}, {5000, "x"}, {9000, "chorus"}}},
    {"an_untimed_line_is_plain_text_but_no_entry",
     "[00:01.00]a\nno time\n",
     "[00:01.00]a\nno time\n",
     "a\nno time\n",
     {{1000, "a"}}},
    {"millisecond_tags_keep_their_milliseconds",
     "[00:01.234]a\n",
     "[00:01.234]a\n",
     "a\n",
     {{1234, "a"}}},
    {"word_times_give_an_entry_per_word_and_lines_are_marked_by_a_line_feed",
     "[00:01.00]<00:01.00>你<00:01.50>好\n[00:03.00]Hi <00:03.40>there\n",
     "[00:01.00]<00:01.00>你<00:01.50>好\n[00:03.00]Hi <00:03.40>there\n",
     "你好\nHi there\n",
     {{1000, "你"}, {1500, "好"}, {3000, "\nHi "}, {3400, "there"}}},
};

class ToSong : public testing::TestWithParam<ToSongCase> {};

TEST_P(ToSong, GivesTheTextsAndEntriesATagHolds) {
    const ToSongCase& c = GetParam();
    const LyricsForSong lyrics = core::lyricsForSong(c.lrc);
    EXPECT_EQ(lyrics.lrcText, c.lrcText);
    EXPECT_EQ(lyrics.plainText, c.plainText);
    EXPECT_EQ(lyrics.synced, c.synced);
}

INSTANTIATE_TEST_SUITE_P(EmbeddedLyrics, ToSong, testing::ValuesIn(kToSongCases),
                         caseName<ToSongCase>);

struct FromSongCase {
    const char* name;
    StoredLyrics stored;
    // Holds nothing when the stored lyrics have no times at all, which differs from an empty LRC
    // text.
    std::optional<std::string> lrc;
};

// Text with time tags wins over the entries, even where they disagree. Otherwise the entries are
// turned into lines, and times are cut to hundredths: 2505 ms becomes [00:02.50]. Without any line
// feed each entry is its own line; with one, line feeds alone divide the lines, and further
// entries inside a line become word tags such as <00:01.50>.
const FromSongCase kFromSongCases[] = {
    {"timed_lrc_text_is_taken_as_it_is",
     {"[ti:t]\n[00:01.00]a\n", {{5000, "other"}}},
     "[ti:t]\n[00:01.00]a\n"},
    {"entries_become_lines_when_the_text_has_no_times",
     {"plain words\n", {{1000, "你好"}, {2505, "b"}}},
     "[00:01.00]你好\n[00:02.50]b\n"},
    {"entries_marked_by_line_feeds_become_word_times",
     {"", {{1000, "Hel"}, {1500, "lo"}, {3000, "\nworld"}}},
     "[00:01.00]Hel<00:01.50>lo\n[00:03.00]world\n"},
    {"a_line_feed_at_an_entry_end_closes_its_line",
     {"", {{1000, "one\n"}, {2000, "two"}, {2500, " more\n"}}},
     "[00:01.00]one\n[00:02.00]two<00:02.50> more\n"},
    {"plain_text_alone_is_no_lrc", {"just words\n", {}}, std::nullopt},
    {"nothing_stored", {"", {}}, std::nullopt},
};

class FromSong : public testing::TestWithParam<FromSongCase> {};

TEST_P(FromSong, GivesLrcText) {
    EXPECT_EQ(core::storedLrcText(GetParam().stored), GetParam().lrc);
}

INSTANTIATE_TEST_SUITE_P(EmbeddedLyrics, FromSong, testing::ValuesIn(kFromSongCases),
                         caseName<FromSongCase>);

// What is written as entries reads back as the same lines, word times included.
TEST(EmbeddedLyrics, EntriesReadBackAsTheLinesTheyCameFrom) {
    // The first line repeats its own time before the first word, and the second line does not, so
    // both ways of writing are covered.
    const std::string lrc = "[00:01.00]<00:01.00>你<00:01.50>好\n[00:03.00]Hi <00:03.40>there\n";
    const LyricsForSong lyrics = core::lyricsForSong(lrc);
    // The text is left empty so that the entries must be used. The result is not the input byte
    // for byte: <00:01.00> is gone, since the line tag [00:01.00] already gives that time.
    EXPECT_EQ(core::storedLrcText({"", lyrics.synced}),
              "[00:01.00]你<00:01.50>好\n[00:03.00]Hi <00:03.40>there\n");
}

}  // namespace
