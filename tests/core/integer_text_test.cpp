/*
 * Checks which texts parseInteger reads as a 32-bit integer and which it refuses. One table pairs
 * accepted texts with their values; the other lists texts that must raise ConversionError with a
 * message quoting them.
 */
#include "core/timing/integer_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

using namespace core;

namespace {

struct AcceptedCase {
    std::string text;
    int32_t value;
};

// The quotes make leading spaces visible in a failure.
void PrintTo(const AcceptedCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// Leading spaces, then one sign, then decimal digits or hex after $, x or 0x; leading zeros have
// no limit. The sign must count in the range check, since 2147483648 fits only as a negative.
const AcceptedCase kAccepted[] = {
    {"0", 0},
    {"12", 12},
    {"007", 7},
    {" +12", 12},
    {"   -7", -7},
    {"-0", 0},
    {"+0", 0},
    {"2147483647", kMax},
    {"-2147483648", kMin},
    {"+2147483647", kMax},
    {"00000000000000000000042", 42},
    {"-00000000000000000002147483648", kMin},
    {"$1F", 31},
    {"$ff", 255},
    {"x10", 16},
    {"X10", 16},
    {"0x7FFFFFFF", kMax},
    {"0X1a", 26},
    {"0x0", 0},
    {"$0", 0},
    {"-$10", -16},
    {"+x1", 1},
    {" -0x1", -1},
    {"-0x80000000", kMin},
    {"$000000000000000001", 1},
};

class AcceptedInteger : public testing::TestWithParam<AcceptedCase> {};

TEST_P(AcceptedInteger, ReadsItsValue) {
    EXPECT_EQ(parseInteger(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Texts, AcceptedInteger, testing::ValuesIn(kAccepted));

// Trailing spaces and tabs are refused, and large hex does not wrap: $FFFFFFFF is an error, not
// -1. The literal "\0" "1" is split because "\01" would be one octal character.
const std::string kRejected[] = {
    "",
    " ",
    "+",
    "-",
    "+-1",
    "-+1",
    "--1",
    "12 ",
    "1 2",
    "- 1",
    "\t12",
    "12\t",
    "\n1",
    "1a",
    "a1",
    "0x",
    "0X",
    "-0x",
    "$",
    "x",
    "X",
    "$ 1",
    "x-1",
    "$$1",
    "0x0x1",
    "00x1",
    "0b1",
    "1.5",
    "1e3",
    "0xg",
    "$FFFFFFFF",
    "0xFFFFFFFF",
    "0x80000000",
    "-0x80000001",
    "2147483648",
    "-2147483649",
    "4294967296",
    "99999999999999999999999",
    std::string("1\0", 2),
    std::string("\0"
                "1",
                2),
    "\xEF\xBC\x91",  // a full-width digit one
};

class RejectedInteger : public testing::TestWithParam<std::string> {};

TEST_P(RejectedInteger, RaisesConversionErrorNamingTheText) {
    const std::string& text = GetParam();
    try {
        parseInteger(text);
        FAIL() << "accepted '" << text << "'";
    } catch (const ConversionError& error) {
        // Compared as C strings: that is how the error box reads the message.
        const std::string expected = "'" + text + "' is not a valid integer value";
        // With a zero byte in the text both sides end there, so "1\0" compares as '1 without its
        // closing quote.
        EXPECT_STREQ(error.what(), expected.c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, RejectedInteger, testing::ValuesIn(kRejected));

TEST(IntegerConversionError, IsARuntimeErrorForTheErrorBox) {
    EXPECT_THROW(parseInteger(" 1x"), std::runtime_error);
}

}  // namespace
