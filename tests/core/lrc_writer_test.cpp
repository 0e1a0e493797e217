/*
 * Checks the bytes that formatLrc writes and that parseLrc reads them back to the same header and
 * rows. A table fixes the exact output for small documents. One fixed document and then 3000
 * pseudo-random ones go through writing and reading. The random rows are drawn from pools of
 * cells, and carriedRow turns down those whose bytes would be read as something else, so any
 * difference that remains is an error. The last test checks that line ends follow the file that
 * was read.
 */
#include "core/lyrics/lrc_writer.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/lyrics/lrc_reader.h"

using namespace core;

using namespace std::string_literals;

namespace {

struct WriteCase {
    std::string name;
    LrcDocument document;
    std::string bytes;
};

void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

// The four header lines are written even when their values are empty, so the expected bytes of
// most cases begin with this.
const std::string kEmptyHeader = "[ti:]\r\n[ar:]\r\n[al:]\r\n[offset:]\r\n";

// Only writing is tested here, so a case need not read back as it was. The cells of a row are
// joined with nothing between them and an empty cell leaves no trace: "chorus", "" and
// "[00:02.00]" become "chorus[00:02.00]", which the reader would take for text.
std::vector<WriteCase> writeCases() {
    return {
        {"empty_values_header_row_alone", {}, kEmptyHeader},
        {"header_values_as_they_stand",
         {{" T] ", "\xB8\xE8\xCA\xD6", "\xE4\xBD\xA0", "-500"}, {}},
         "[ti: T] ]\r\n[ar:\xB8\xE8\xCA\xD6]\r\n[al:\xE4\xBD\xA0]\r\n[offset:-500]\r\n"},
        {"tags_filled_from_the_left",
         {{}, {{"[00:01.00]", "[00:02.00]", "", "", "Hi"}, {"[00:03.00]", "", "", "", " Yo "}}},
         kEmptyHeader + "[00:01.00][00:02.00]Hi\r\n[00:03.00] Yo \r\n"},
        {"row_with_empty_text",
         {{}, {{"[00:01.00]", "", "", "", ""}}},
         kEmptyHeader + "[00:01.00]\r\n"},
        {"empty_row_and_bare_text",
         {{}, {{}, {"", "", "", "", "plain"}}},
         kEmptyHeader + "\r\nplain\r\n"},
        {"tag_cell_with_other_text_and_gap",
         {{}, {{"chorus", "", "[00:02.00]", "", "x\0y"s}}},
         kEmptyHeader + "chorus[00:02.00]x\0y\r\n"s},
    };
}

class LrcWriting : public testing::TestWithParam<WriteCase> {};

TEST_P(LrcWriting, GivesExactBytes) {
    EXPECT_EQ(formatLrc(GetParam().document), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, LrcWriting, testing::ValuesIn(writeCases()),
                         [](const testing::TestParamInfo<WriteCase>& testCase) {
                             return testCase.param.name;
                         });

TEST(LrcRoundTrip, DocumentOfTimeTagsAndTextReadsBackUnchanged) {
    // Covers one, two, three and four tags, with brackets inside a header value and at the end of
    // a text, which must not be mistaken for the end of a tag.
    const LrcDocument written{
        {"\xE6\xAD\x8C", "Singer [live", "\xB8\xE8", "-250"},
        {
            {"[00:01.00]", "", "", "", "One"},
            {"[00:02.00]", "[01:02.03]", "", "", " two with \xE4\xBD\xA0"},
            {"[00:03.00]", "[00:04.00]", "[00:05.00]", "", "\xC4\xE3\xBA\xC3"},
            {"[00:06.00]", "[00:07.00]", "[00:08.00]", "[00:09.00]", "four]"},
        }};
    const LrcDocument read = parseLrc(formatLrc(written));
    EXPECT_EQ(read.header.title, written.header.title);
    EXPECT_EQ(read.header.artist, written.header.artist);
    EXPECT_EQ(read.header.album, written.header.album);
    EXPECT_EQ(read.header.offset, written.header.offset);
    EXPECT_EQ(read.rows, written.rows);
}

// Cell contents a saved document can hold, with what matters for reading them back.
struct Piece {
    std::string bytes;
    bool beginsWithTag = false;     // would be taken as one more tag behind fewer than four
    bool beginsLikeHeader = false;  // "[ti", "[ar", "[al", "[offset" or "[letters:...]"
    bool tenByteTagOnly = false;    // a tag only when more bytes follow it
};

// The last two are ten bytes in brackets but no times, so they count as tags only with something
// behind them.
const std::vector<Piece> kTagPieces = {
    {"[00:01.00]"},
    {"[0:10.00]"},
    {"[00:05.123]"},
    {"[00:15]"},
    {"[00:15.5]"},
    {"[00:15:50]"},
    {"[999:59.999]"},
    {"[1:2]"},
    {"[xx-yy zz]", false, false, true},
    {"[01:2x.00]", false, false, true},
};

// "[ab:cdefg]x" carries both flags: its first ten bytes are in brackets with a byte behind them,
// and it also begins with letters and a colon like a header line. "[chorus]" carries none, as it
// is neither ten bytes long nor has a colon.
const std::vector<Piece> kTextPieces = {
    {""},
    {"Hello"},
    {" leading space"},
    {"\xE4\xBD\xA0\xE5\xA5\xBD"},
    {"\xC4\xE3\xBA\xC3"},
    {"[chorus]"},
    {"["},
    {"a]b"},
    {"Still here"},
    {"Far away"},
    {"x\ty"},
    {"[00:01.00]x", true},
    {"[00:02]", true},
    {"[ab:cdefg]x", true, true},
    {"[ti:x]", false, true},
    {"[by:someone]", false, true},
};

const std::vector<std::string> kHeaderValues = {"", "Song", "\xE6\xAD\x8C", "-500", "[x", "a b"};

// A row that Save writes and the reader must give back: tags filled from the left, a text that
// neither begins like a header nor (behind fewer than four tags) like a tag. Nullopt when the
// drawn cells do not make such a row.
std::optional<LyricRow> carriedRow(std::mt19937& random) {
    // Returns a reference into the pool, not a copy. The pools are constants of this namespace, so
    // the pointers kept in tagPieces stay valid.
    const auto pick = [&](const auto& pool) -> const auto& {
        return pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(random)];
    };
    const int tags = std::uniform_int_distribution<int>(0, 4)(random);
    LyricRow row;
    std::vector<const Piece*> tagPieces;
    for (int j = 0; j < tags; ++j) tagPieces.push_back(&pick(kTagPieces));
    const Piece& text = pick(kTextPieces);
    // Behind four tags a further one stays in the text, so such a text is allowed there.
    if (tags < 4 && text.beginsWithTag) return std::nullopt;
    // Without a tag, an empty text would be a blank line, which makes no row; a text like a header
    // would be read as one; and a leading blank would be trimmed.
    if (tags == 0 && (text.bytes.empty() || text.beginsLikeHeader || text.bytes[0] == ' ')) {
        return std::nullopt;
    }
    // Only the last tag matters, because the earlier ones have the next tag behind them.
    if (tags > 0 && tagPieces.back()->tenByteTagOnly && text.bytes.empty()) return std::nullopt;
    for (int j = 0; j < tags; ++j) row[static_cast<std::size_t>(j)] = tagPieces[j]->bytes;
    row[kTextColumn] = text.bytes;
    return row;
}

TEST(LrcRoundTrip, EveryCarriedDocumentReadsBackWithTheSameRows) {
    // A fixed seed draws the same documents on each run with the same standard library, so the
    // document number in a failure message is enough to find the case again.
    std::mt19937 random(20261215);
    for (int documentNumber = 0; documentNumber < 3000; ++documentNumber) {
        LrcDocument written;
        const auto value = [&] {
            return kHeaderValues[std::uniform_int_distribution<std::size_t>(
                0, kHeaderValues.size() - 1)(random)];
        };
        // Values in a braced list are evaluated from left to right, so the four draws have a fixed
        // order.
        written.header = {value(), value(), value(), value()};
        const int rows = std::uniform_int_distribution<int>(0, 12)(random);
        while (static_cast<int>(written.rows.size()) < rows) {
            // A refused draw adds nothing and the loop draws again, so the document reaches the
            // chosen number of rows.
            if (std::optional<LyricRow> row = carriedRow(random)) written.rows.push_back(*row);
        }
        const std::string bytes = formatLrc(written);
        const LrcDocument read = parseLrc(bytes);
        ASSERT_EQ(read.rows, written.rows) << "document " << documentNumber << ":\n" << bytes;
        ASSERT_EQ(read.header.title, written.header.title) << bytes;
        ASSERT_EQ(read.header.artist, written.header.artist) << bytes;
        ASSERT_EQ(read.header.album, written.header.album) << bytes;
        ASSERT_EQ(read.header.offset, written.header.offset) << bytes;
    }
}

TEST(LrcRoundTrip, LineFeedFileSavesBackWithLineFeeds) {
    // Three of the four headers are missing here, so the added lines must take the file's LF too,
    // not the CR LF of a new document.
    const LrcDocument read = parseLrc("[ti:A]\n[00:01.00]x\nplain\n[00:02.5]\n");
    EXPECT_EQ(formatLrc(read), "[ti:A]\n[ar:]\n[al:]\n[offset:]\n[00:01.00]x\nplain\n[00:02.5]\n");
}

}  // namespace
