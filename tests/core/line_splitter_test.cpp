/*
 * Checks that LineSplitter cuts a buffer of bytes into the right lines. A table holds hand-written
 * data with the expected lines; two further tests compare the splitter with a plain loop over
 * single bytes, first with line ends placed systematically and then on pseudo-random data. Both
 * splitters return vectors of strings, so one equality check compares a whole result. The last
 * test goes below the splitter and compares the two search functions of line_ends with each other,
 * stretch by stretch. Much of the data is built around multiples of 16, 64 and 1024 bytes, since a
 * CR LF pair cut by such a boundary must still count as one line end.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/lyrics/line_ends.h"
#include "core/lyrics/lrc_lines.h"

using namespace core;

using namespace std::string_literals;

namespace {

// Calls next() until it returns false and copies each view into a string of its own, so the result
// can be compared without regard to how long `data` lives.
std::vector<std::string> split(std::string_view data) {
    std::vector<std::string> lines;
    LineSplitter splitter(data);
    std::string_view line;
    while (splitter.next(line)) lines.emplace_back(line);
    return lines;
}

// The line rules byte by byte, as the splitter must still keep them when it reads 64 bytes at
// a time and looks for line ends 1024 bytes ahead.
std::vector<std::string> splitByteByByte(std::string_view data) {
    // The mark is dropped once and only at the very start; the same three bytes further on are
    // ordinary text.
    if (data.starts_with("\xEF\xBB\xBF")) data.remove_prefix(3);
    // Without an end-of-file byte find() gives npos, and substr(0, npos) keeps all the data.
    data = data.substr(0, data.find('\x1A'));
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (data[i] != '\r' && data[i] != '\n') {
            line += data[i];
            continue;
        }
        // Steps over the LF of a CR LF pair, so the pair ends one line. LF CR is not joined:
        // "a\n\rb" gives "a", "" and "b".
        if (data[i] == '\r' && i + 1 < data.size() && data[i + 1] == '\n') ++i;
        lines.push_back(std::move(line));
        // A moved-from string has no specified content, so it must be cleared before the next line
        // is gathered in it.
        line.clear();
    }
    // Bytes behind the last line end make a line only if there are any: "a\n" gives one line,
    // "a\nb" gives two.
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

struct SplitCase {
    std::string name;
    std::string data;
    std::vector<std::string> lines;
};

void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

// Behind 15 bytes a CR has index 15, the last of a 16-byte block, and its LF has index 16, the
// first of the next. k16 puts the line end itself at index 16.
const std::string k15(15, 'x');
const std::string k16(16, 'y');
// With CR LF behind it this makes exactly 64 bytes, so the data ends together with the block.
const std::string k62(62, 'p');
const std::string k63(63, 'q');      // a byte after it is the last byte of a 64-byte block
const std::string k1023(1023, 'r');  // the same for the 1024 bytes looked at in one go

// The literals with NUL bytes need the s suffix, as a plain literal would end at the first NUL.
// "\x1A" stands in a literal of its own where "a" or "c" follows, because a hex escape takes in
// all hex digits behind it.
const SplitCase kSplitCases[] = {
    {"empty_data", "", {}},
    {"line_end_alone", "\r\n", {""}},
    {"no_final_line_end", "a\r\nb", {"a", "b"}},
    {"cr_lf_across_blocks", k15 + "\r\nb", {k15, "b"}},
    {"cr_ending_a_block_then_cr", k15 + "\r\rb", {k15, "", "b"}},
    {"lf_cr_across_blocks", k15 + "\n\rb", {k15, "", "b"}},
    {"line_end_last_byte_of_block", k15 + "\n", {k15}},
    {"line_end_first_byte_of_block", k16 + "\nb", {k16, "b"}},
    {"whole_blocks_without_line_end", k16 + k16, {k16 + k16}},
    {"many_ends_in_one_block", "a\rb\nc\r\nd\n\n\r\r\ne", {"a", "b", "c", "d", "", "", "", "e"}},
    {"long_line_over_many_blocks", std::string(1000, 'z') + "\r\nb", {std::string(1000, 'z'), "b"}},
    {"end_of_file_byte_in_second_block", k16 + "a\x1A\r\nb", {k16 + "a"}},
    {"utf8_mark_then_lines", "\xEF\xBB\xBF[ti:A]\r\n" + k16 + "\n", {"[ti:A]", k16}},
    {"nul_bytes_are_no_line_end", "a\0b\r\n\0"s, {"a\0b"s, "\0"s}},
    {"cr_lf_across_64_byte_blocks", k63 + "\r\nb", {k63, "b"}},
    {"cr_ending_a_64_byte_block_then_cr", k63 + "\r\rb", {k63, "", "b"}},
    {"lone_cr_ending_a_block_then_lf_in_the_next", k63 + "\rb\nc", {k63, "b", "c"}},
    {"lf_ending_a_block_then_lf", k63 + "\n\nb", {k63, "", "b"}},
    {"cr_lf_across_1024_byte_stretches", k1023 + "\r\nb", {k1023, "b"}},
    {"cr_ending_a_stretch_then_cr", k1023 + "\r\rb", {k1023, "", "b"}},
    {"data_of_one_whole_block_ending_in_cr_lf", k62 + "\r\n", {k62}},
    {"data_of_one_whole_block_ending_in_cr", k63 + "\r", {k63}},
    {"data_ending_in_cr", "a\rb\r", {"a", "b"}},
    {"data_ending_in_cr_then_end_of_file_byte", "a\r\x1A\nb", {"a"}},
    {"end_of_file_byte_after_cr_ending_a_block", k63 + "\r\x1A\nb", {k63}},
    {"end_of_file_byte_first",
     "\x1A"
     "a\r\nb",
     {}},
    {"end_of_file_byte_inside_a_block",
     "a\nb\x1A"
     "c\nd",
     {"a", "b"}},
    {"end_of_file_byte_in_a_later_stretch",
     k1023 + "\n" + k1023 + "\nb\x1A\r\nc",
     {k1023, k1023, "b"}},
    {"more_line_ends_than_four_in_a_block", "a\n\n\n\r\r\n\rb\n", {"a", "", "", "", "", "", "b"}},
    {"nothing_but_line_ends", std::string(3000, '\n'), std::vector<std::string>(3000)},
    {"long_line_over_many_stretches",
     std::string(5000, 'z') + "\nb",
     {std::string(5000, 'z'), "b"}},
};

class LineSplitting : public testing::TestWithParam<SplitCase> {};

TEST_P(LineSplitting, GivesTheLinesWithoutTheirEnds) {
    EXPECT_EQ(split(GetParam().data), GetParam().lines);
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, LineSplitting, testing::ValuesIn(kSplitCases),
                         [](const auto& row) { return row.param.name; });

// Every line end at every place around the first block boundaries and a stretch boundary, with
// and without bytes behind it.
TEST(LineSplitting, LineEndsAtEveryPlaceSplitAsByteByByte) {
    std::vector<std::size_t> places;
    // 0 to 140 takes in the boundaries at 16, 64 and 128 bytes, and 1010 to 1030 the one at 1024.
    for (std::size_t at = 0; at <= 140; ++at) places.push_back(at);
    for (std::size_t at = 1010; at <= 1030; ++at) places.push_back(at);
    // The strings of the braced list live until the loop ends, so the views into them stay valid.
    for (const std::string_view end : {"\r"s, "\n"s, "\r\n"s, "\n\r"s, "\r\r\n"s}) {
        for (const std::size_t at : places) {
            // 17 bytes reach past a whole 16-byte block behind the line end.
            for (const std::string_view after : {""s, "b"s, std::string(17, 'c')}) {
                const std::string data =
                    std::string(at, 'a') + std::string(end) + std::string(after);
                EXPECT_EQ(split(data), splitByteByByte(data))
                    << "line end of " << end.size() << " bytes after " << at << " bytes, then "
                    << after.size();
            }
        }
    }
}

// Data made of a few bytes at random, so that line ends of every kind fall together and on every
// boundary; an end-of-file byte now and then.
std::string randomLines(unsigned& seed, std::size_t size, bool withEndOfFile) {
    // Five of these nine bytes are CR or LF, so lines are short and runs of line ends are common.
    constexpr std::string_view kBytes = "ab\r\n\r\n\n\xE4 ";
    std::string data;
    for (std::size_t i = 0; i < size; ++i) {
        // Unsigned arithmetic wraps around, as this generator needs. The caller's seed is changed,
        // so the next call goes on from here and a test draws the same data on each run. The byte
        // is chosen from the higher bits because the lowest ones repeat after a few steps.
        seed = seed * 1103515245u + 12345u;
        data += kBytes[(seed >> 16) % kBytes.size()];
    }
    // Replaces a byte instead of adding one, so the size stays as asked; the test for 0 guards the
    // remainder.
    if (withEndOfFile && size > 0) data[(seed >> 8) % size] = '\x1A';
    return data;
}

TEST(LineSplitting, RandomDataSplitsAsByteByByte) {
    unsigned seed = 7;
    for (int round = 0; round < 300; ++round) {
        // Sizes go up in steps of 37 and wrap: round 0 tests empty data, round 67 has 2479 bytes
        // and round 68 has 16.
        const std::size_t size = (round * 37) % 2500;
        const std::string data = randomLines(seed, size, round % 3 == 0);
        ASSERT_EQ(split(data), splitByteByByte(data)) << "round " << round;
    }
}

// Both forms of the search find the same line ends (the one for processors without AVX2 is not
// used where the tests run otherwise).
TEST(LineSplitting, SearchFormsFindTheSameLineEnds) {
    unsigned seed = 11;
    for (int round = 0; round < 200; ++round) {
        const std::string data = randomLines(seed, (round * 53) % 3000, round % 4 == 0);
        for (std::size_t from = 0; from < data.size(); from += line_ends::kStretch) {
            std::vector<std::uint32_t> best(line_ends::kRoom);
            std::vector<std::uint32_t> plain(line_ends::kRoom);
            const line_ends::Found a = line_ends::find(data, from, best.data());
            const line_ends::Found b = line_ends::findWithoutAvx2(data, from, plain.data());
            ASSERT_EQ(a.count, b.count) << "round " << round << " from " << from;
            ASSERT_EQ(a.endOfFile, b.endOfFile);
            // Entries behind the count need not agree, so both buffers are cut to it before they
            // are compared.
            best.resize(a.count);
            plain.resize(b.count);
            ASSERT_EQ(best, plain) << "round " << round << " from " << from;
            // Lines stop at the end-of-file byte, so the stretches behind it are not compared.
            if (a.endOfFile != line_ends::kNoEndOfFile) break;
        }
    }
}

}  // namespace
