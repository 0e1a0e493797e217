#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/lyrics/lrc_lines.h"

using namespace core;

using namespace std::string_literals;

namespace {

std::vector<std::string> split(std::string_view data) {
    std::vector<std::string> lines;
    LineSplitter splitter(data);
    std::string_view line;
    while (splitter.next(line)) lines.emplace_back(line);
    return lines;
}

// The line rules byte by byte, as the splitter must still keep them when it reads 16 bytes at
// a time.
std::vector<std::string> splitByteByByte(std::string_view data) {
    if (data.starts_with("\xEF\xBB\xBF")) data.remove_prefix(3);
    data = data.substr(0, data.find('\x1A'));
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (data[i] != '\r' && data[i] != '\n') {
            line += data[i];
            continue;
        }
        if (data[i] == '\r' && i + 1 < data.size() && data[i + 1] == '\n') ++i;
        lines.push_back(std::move(line));
        line.clear();
    }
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

const std::string k15(15, 'x');
const std::string k16(16, 'y');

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
};

class LineSplitting : public testing::TestWithParam<SplitCase> {};

TEST_P(LineSplitting, GivesTheLinesWithoutTheirEnds) {
    EXPECT_EQ(split(GetParam().data), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineSplitting, testing::ValuesIn(kSplitCases),
                         [](const auto& row) { return row.param.name; });

// Every line end at every place around two block boundaries, with and without a byte behind it.
TEST(LineSplitting, LineEndsAtEveryPlaceSplitAsByteByByte) {
    for (const std::string_view end : {"\r"s, "\n"s, "\r\n"s, "\n\r"s, "\r\r\n"s}) {
        for (std::size_t at = 0; at <= 40; ++at) {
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

}  // namespace
