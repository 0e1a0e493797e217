/*
 * Checks the wording of error messages: the full stop added for the error box, and the text chosen
 * for a failed system call. The first part runs a table of messages through errorBoxText, and the
 * second passes errno values to ioErrorMessage directly. Neither part keeps state between cases.
 */
#include "core/error_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <ostream>
#include <string>

using namespace core;

namespace {

struct ErrorTextCase {
    const char* name;
    std::string message;
    std::string shown;
};

void PrintTo(const ErrorTextCase& c, std::ostream* out) {
    *out << c.name;
}

class ErrorBoxText : public testing::TestWithParam<ErrorTextCase> {};

TEST_P(ErrorBoxText, AddsAFullStopUnlessTheLastCharacterSortsAtOrBeforeIt) {
    EXPECT_EQ(errorBoxText(GetParam().message), GetParam().shown);
}

// In ASCII the space, '%' and ')' sort before '.', so they stay as they are; '/', '5' and '?' sort
// after it and gain a stop. Every byte of a Chinese character in UTF-8 is 0x80 or above and must
// count as after it, so a signed char comparison would break the last two cases.
const ErrorTextCase kCases[] = {
    {"PlainMessageGainsAStop", "Disk full", "Disk full."},
    {"EndingInAStopStays", "x.", "x."},
    {"EndingInPercentStays", "50%", "50%"},
    {"EndingInABracketStays", "File not found (a.lrc)", "File not found (a.lrc)"},
    {"EndingInASpaceStays", "File not found ", "File not found "},
    {"EndingInADigitGainsAStop", "Error 5", "Error 5."},
    {"EndingInAQuestionMarkGainsAStop", "Really?", "Really?."},
    {"EndingInASlashGainsAStop", "No such folder /tmp/", "No such folder /tmp/."},
    {"EmptyMessageIsAStop", "", "."},
    {"EndingInAChineseCharacterGainsAStop", "文件不存在", "文件不存在."},
    {"EndingInAChineseFullStopGainsAStop", "磁盘已满。", "磁盘已满。."},
};

INSTANTIATE_TEST_SUITE_P(Messages, ErrorBoxText, testing::ValuesIn(kCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// The file commands and the audio engine word a failed system call alike.
TEST(IoErrorMessage, NamesTheFamiliarFailuresAndGivesTheSystemsMessageOtherwise) {
    EXPECT_EQ(ioErrorMessage(ENOENT), "File not found");
    // "a.mp3/x": a file stands where a folder should be, so the file is not there either.
    EXPECT_EQ(ioErrorMessage(ENOTDIR), "File not found");
    EXPECT_EQ(ioErrorMessage(EACCES), "File access denied");
    EXPECT_EQ(ioErrorMessage(EPERM), "File access denied");
    EXPECT_EQ(ioErrorMessage(ENOSPC), "Disk full");
    // Asked of the system at run time, because the wording differs between platforms.
    EXPECT_EQ(ioErrorMessage(EISDIR), std::strerror(EISDIR));
    EXPECT_EQ(ioErrorMessage(EIO), std::strerror(EIO));
}

}  // namespace
