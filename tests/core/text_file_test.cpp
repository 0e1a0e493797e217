/*
 * Checks reading and writing of lyrics files against a real file system: exact bytes, size limits,
 * error texts, and replacement that either completes or leaves the old file. A fixture gives each
 * test its own temporary folder, in which the tests build files, links and folders before calling
 * the reader or writer. Failures arrive as IoError and are compared by message. After a write, the
 * tests compare content, permission bits and the folder's listing, since a leftover temporary file
 * would show up there. Disk errors are simulated by handing the writer substitute write and sync
 * calls.
 */
#include "core/lyrics/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "core/lyrics/io_error.h"
#include "core/lyrics/lrc_reader.h"
#include "core/lyrics/lrc_writer.h"
#include "core/lyrics/lyrics_file.h"
#include "core/lyrics/text_lyrics_reader.h"

using namespace core;

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// GoogleTest builds a new fixture object for every test, so folderEntries() lists just what the
// running test and the code under test left behind.
class TextFileTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so the pattern must be a writable
        // string; folder_ takes the finished name only once the call has succeeded.
        std::string pattern = (fs::temp_directory_path() / "tunemark-text-file-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        // Gives the owner's rights on the folder back first, since entries cannot be deleted from
        // a folder without write permission. Errors go into `ignored`, so cleanup cannot throw out
        // of TearDown.
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(folder_, ignored);
    }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    static void putFile(const std::string& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    static std::string fileBytes(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static unsigned permissionBits(const std::string& file) {
        struct stat info {};
        EXPECT_EQ(::stat(file.c_str(), &info), 0);
        // st_mode also carries the file type; the mask keeps the nine rwx bits plus set-user-ID,
        // set-group-ID and sticky.
        return info.st_mode & 07777;
    }
    std::set<std::string> folderEntries() const {
        // Directory order is unspecified, so a set makes the listing comparable; the iterator
        // leaves out "." and "..".
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    // The message of the IoError that `action` raises, or "" when it raises none.
    template <typename Action>
    static std::string ioErrorOf(Action action) {
        // Any other exception type passes through and fails the test, so a match proves both the
        // type and the text.
        try {
            action();
        } catch (const IoError& error) {
            return error.what();
        }
        return {};
    }

    fs::path folder_;
};

TEST_F(TextFileTest, ReadsEveryByteValue) {
    std::string bytes;
    for (int value = 0; value < 256; ++value) bytes += static_cast<char>(value);
    // Line ends, the 0x1A end-of-file byte and a UTF-8 mark are what a text-mode or decoding
    // reader would change; here they must survive.
    bytes += "\r\n\x1A\xEF\xBB\xBF";
    putFile(path("all.bin"), bytes);
    EXPECT_EQ(readFileBytes(path("all.bin")), bytes);
}

TEST_F(TextFileTest, ReadsEmptyAndLargeFiles) {
    putFile(path("empty"), "");
    EXPECT_EQ(readFileBytes(path("empty")), "");
    // The extra 7 bytes keep the size off any power-of-two block, so the last chunk read is a
    // partial one.
    const std::string large(3 * 1024 * 1024 + 7, 'x');
    putFile(path("large"), large);
    EXPECT_EQ(readFileBytes(path("large")), large);
}

TEST_F(TextFileTest, ReadsFileThatReportsNoSize) {
    // /proc files report size 0 but have content.
    EXPECT_NE(readFileBytes("/proc/self/status").find("Name:"), std::string::npos);
}

TEST_F(TextFileTest, ReadFailuresRaiseFamiliarTexts) {
    fs::create_directory(path("folder"));
    EXPECT_EQ(ioErrorOf([&] { readFileBytes(path("missing.lrc")); }), "File not found");
    EXPECT_EQ(ioErrorOf([&] { readFileBytes(path("missing/x.lrc")); }), "File not found");
    putFile(path("song.lrc"), "x");
    // Here a regular file stands where a folder is needed. The system reports that with a
    // different error (ENOTDIR) than a missing name (ENOENT), yet the text must be the same.
    EXPECT_EQ(ioErrorOf([&] { readFileBytes(path("song.lrc/x.lrc")); }), "File not found");
    EXPECT_EQ(ioErrorOf([&] { readFileBytes(path("folder")); }), "Is a directory");
    EXPECT_EQ(ioErrorOf([&] { readLrcFile(path("missing.lrc")); }), "File not found");
}

// A lyrics file over 100 MB is refused before anything is read: a 4 GB sparse file would
// otherwise take seconds and gigabytes.
TEST_F(TextFileTest, LyricsFileOverTheLimitIsRefusedAtOnce) {
    const std::string huge = path("huge.txt");
    putFile(huge, "");
    // Growing a file with truncate leaves a hole instead of writing data, so the 4 GB cost almost
    // no disk space. off_t{4} makes the product 64-bit where off_t is; plain int would overflow.
    ASSERT_EQ(::truncate(huge.c_str(), off_t{4} * 1024 * 1024 * 1024), 0);
    const std::string justOver = path("just_over.lrc");
    putFile(justOver, "");
    ASSERT_EQ(::truncate(justOver.c_str(), static_cast<off_t>(kMaxLyricsFileBytes) + 1), 0);
    const std::string message = "文件太大（超过100 MB），不能打开!";
    EXPECT_EQ(ioErrorOf([&] { readLyricsFile(huge); }), message);
    EXPECT_EQ(ioErrorOf([&] { readLyricsFile(justOver); }), message);
    EXPECT_EQ(ioErrorOf([&] { readLrcFile(huge); }), message);
    // The exception comes from readLyricsFile, so parseTextLyrics is not entered.
    EXPECT_EQ(ioErrorOf([&] { parseTextLyrics(readLyricsFile(huge)); }), message);
}

TEST_F(TextFileTest, SizeLimitIsInclusiveAndHoldsForGrowingFiles) {
    putFile(path("limit"), std::string(1000, 'x'));
    // Exactly 1000 bytes pass a limit of 1000, while a limit of 999 refuses the same file.
    EXPECT_EQ(readFileBytes(path("limit"), 1000).size(), 1000u);
    EXPECT_EQ(ioErrorOf([&] { readFileBytes(path("limit"), 999); }),
              "文件太大（超过999 字节），不能打开!");
    // Reports size 0 and grows while it is read.
    EXPECT_EQ(ioErrorOf([&] { readFileBytes("/proc/self/status", 16); }),
              "文件太大（超过16 字节），不能打开!");
}

TEST_F(TextFileTest, PipesAndDevicesAreRefusedAtOnce) {
    // Opening a pipe without a writer would block for good; /dev/zero would fill the memory.
    ASSERT_EQ(::mkfifo(path("pipe.lrc").c_str(), 0600), 0);
    for (const std::string& file : {path("pipe.lrc"), "/dev/null"s}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(ioErrorOf([&] { readFileBytes(file); }), "File access denied");
    }
}

TEST_F(TextFileTest, UnreadableFileIsAccessDenied) {
    putFile(path("secret.lrc"), "[ti:x]");
    fs::permissions(path("secret.lrc"), fs::perms::none);
    // Root is not bound by permission bits, and other privileges can have the same effect; the
    // expected refusal would then not happen, so the test is skipped.
    if (::geteuid() == 0 || ::access(path("secret.lrc").c_str(), R_OK) == 0) {
        GTEST_SKIP() << "this user reads every file";
    }
    EXPECT_EQ(ioErrorOf([&] { readFileBytes(path("secret.lrc")); }), "File access denied");
}

TEST_F(TextFileTest, WriteProtectedFileIsNotReplaced) {
    putFile(path("kept.lrc"), "old");
    fs::permissions(path("kept.lrc"), fs::perms::owner_read);
    if (::geteuid() == 0 || ::access(path("kept.lrc").c_str(), W_OK) == 0) {
        GTEST_SKIP() << "this user writes every file";
    }
    // Renaming over a file needs write permission on the folder, not on the file, so a replace by
    // rename would succeed here unless the target's own permission is checked.
    EXPECT_EQ(ioErrorOf([&] { writeFileAtomically(path("kept.lrc"), "new"); }),
              "File access denied");
    EXPECT_EQ(fileBytes(path("kept.lrc")), "old");
    EXPECT_EQ(folderEntries(), std::set<std::string>{"kept.lrc"});
}

TEST_F(TextFileTest, TellsFilesFromFoldersAndMissingPaths) {
    putFile(path("song.lrc"), "");
    fs::create_directory(path("folder"));
    EXPECT_TRUE(fileExists(path("song.lrc")));
    EXPECT_FALSE(fileExists(path("folder")));
    EXPECT_FALSE(fileExists(path("missing.lrc")));
}

TEST_F(TextFileTest, AtomicWriteCreatesFileWithUmaskPermissions) {
    // umask can only be read by setting it, so a throwaway value goes in and the next call puts
    // the old one back.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    // The s suffix keeps the length of the literal; as a plain C string it would end at the NUL
    // and lose the "b".
    writeFileAtomically(path("new.lrc"), "a\r\n\0b"s);
    EXPECT_EQ(fileBytes(path("new.lrc")), "a\r\n\0b"s);
    // With a mask of 022 this gives 0644, the same as an ordinarily created file.
    EXPECT_EQ(permissionBits(path("new.lrc")), 0666u & ~mask);
    EXPECT_EQ(folderEntries(), std::set<std::string>{"new.lrc"});
}

TEST_F(TextFileTest, AtomicWriteReplacesContentAndKeepsPermissions) {
    // 0600 is narrower than the usual 0644 and 0755 has execute bits that file creation from 0666
    // does not give, so default permissions cannot pass for kept ones. All three let the owner
    // write, which the next round's putFile needs.
    for (const unsigned mode : {0600u, 0604u, 0755u}) {
        SCOPED_TRACE(mode);
        // The longer old text would leave a visible tail if the new bytes were merely written over
        // it.
        putFile(path("song.lrc"), "old content that is longer than the new one");
        ::chmod(path("song.lrc").c_str(), mode);
        writeFileAtomically(path("song.lrc"), "new");
        EXPECT_EQ(fileBytes(path("song.lrc")), "new");
        EXPECT_EQ(permissionBits(path("song.lrc")), mode);
        EXPECT_EQ(folderEntries(), std::set<std::string>{"song.lrc"});
    }
}

TEST_F(TextFileTest, AtomicWriteThroughLinkReplacesLinkedFile) {
    putFile(path("real.lrc"), "old");
    fs::create_symlink(path("real.lrc"), path("link.lrc"));
    writeFileAtomically(path("link.lrc"), "new");
    // A rename onto the link's own path would replace the link with a regular file and leave
    // real.lrc old; the link has to be resolved first.
    EXPECT_TRUE(fs::is_symlink(path("link.lrc")));
    EXPECT_EQ(fileBytes(path("real.lrc")), "new");
}

TEST_F(TextFileTest, WritingOntoFolderFailsAndChangesNothing) {
    fs::create_directory(path("folder"));
    // The file inside shows that the folder was neither emptied nor swapped for a new one.
    putFile(path("folder/inside"), "x");
    EXPECT_EQ(ioErrorOf([&] { writeFileAtomically(path("folder"), "new"); }), "Is a directory");
    EXPECT_TRUE(fs::is_directory(path("folder")));
    EXPECT_EQ(fileBytes(path("folder/inside")), "x");
    EXPECT_EQ(folderEntries(), std::set<std::string>{"folder"});
}

TEST_F(TextFileTest, WritingIntoMissingFolderIsFileNotFound) {
    EXPECT_EQ(ioErrorOf([&] { writeFileAtomically(path("missing/song.lrc"), "x"); }),
              "File not found");
    // The missing parent must not be created as a side effect.
    EXPECT_TRUE(folderEntries().empty());
}

// One simulated disk error: which call fails, with which errno, and the message the user should
// get.
struct WriteFailure {
    const char* name;
    bool targetExists;
    int failingCall;  // 0: the write after the first half, 1: the first write, 2: the sync
    int error;
    const char* message;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name in place of the
// struct's raw bytes.
void PrintTo(const WriteFailure& f, std::ostream* os) {
    *os << f.name;
}

const WriteFailure kWriteFailures[] = {
    {"disk_full_half_way_over_existing", true, 0, ENOSPC, "Disk full"},
    {"disk_full_half_way_new_file", false, 0, ENOSPC, "Disk full"},
    {"io_error_on_first_write", true, 1, EIO, "Input/output error"},
    {"sync_fails", true, 2, EIO, "Input/output error"},
    {"quota_on_sync_new_file", false, 2, EDQUOT, "Disk quota exceeded"},
};

// TextFileTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class FailingWrite : public TextFileTest, public testing::WithParamInterface<WriteFailure> {};

TEST_P(FailingWrite, LeavesOldFileAndNoTemporaryFile) {
    const WriteFailure& failure = GetParam();
    const std::string old = "[ti:Old]\r\n[00:01.00]kept\r\n";
    if (failure.targetExists) {
        putFile(path("song.lrc"), old);
        ::chmod(path("song.lrc").c_str(), 0640);
    }
    FileWriteCalls calls;
    int writes = 0;
    // For failingCall 0 the first call takes only half: 50000 of the 100000 bytes are really
    // written, and the writer must come back for the rest, which then fails. For 2 everything is
    // written, so the error first appears at the sync.
    calls.write = [&](int fd, const void* data, std::size_t size) -> ssize_t {
        ++writes;
        if (failure.failingCall == 1 || (failure.failingCall == 0 && writes > 1)) {
            // Follows the POSIX convention of -1 plus errno, from which the expected message is
            // derived.
            errno = failure.error;
            return -1;
        }
        return ::write(fd, data, failure.failingCall == 0 ? size / 2 : size);
    };
    calls.sync = [&](int fd) {
        if (failure.failingCall != 2) return ::fsync(fd);
        errno = failure.error;
        return -1;
    };
    const std::string replacement(100000, 'n');

    EXPECT_EQ(ioErrorOf([&] { writeFileAtomically(path("song.lrc"), replacement, calls); }),
              failure.message);

    // A replaced file must keep its old bytes and its 0640 mode; a new one must not appear at all,
    // not even half written.
    if (failure.targetExists) {
        EXPECT_EQ(fileBytes(path("song.lrc")), old);
        EXPECT_EQ(permissionBits(path("song.lrc")), 0640u);
        EXPECT_EQ(folderEntries(), std::set<std::string>{"song.lrc"});
    } else {
        EXPECT_TRUE(folderEntries().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FailingWrite, testing::ValuesIn(kWriteFailures),
                         [](const testing::TestParamInfo<WriteFailure>& testCase) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique, which binds the name column of the table.
                             return std::string(testCase.param.name);
                         });

TEST_F(TextFileTest, SavedLrcFileReadsBackFromDisk) {
    const LrcHeader header{"\xE6\xAD\x8C", "A", "", "100"};
    // The text bytes C4 E3 are not valid UTF-8 while the title is, so the round trip also shows
    // that the writer stores bytes without converting them. The two empty tag fields leave nothing
    // in the file.
    const std::vector<LyricRow> rows{{"[00:01.00]", "[00:02.00]", "", "", "\xC4\xE3"}};
    saveLrcFile(path("song.lrc"), header, rows);
    EXPECT_EQ(fileBytes(path("song.lrc")),
              "[ti:\xE6\xAD\x8C]\r\n[ar:A]\r\n[al:]\r\n[offset:100]\r\n"
              "[00:01.00][00:02.00]\xC4\xE3\r\n");
    const LrcDocument read = readLrcFile(path("song.lrc"));
    EXPECT_EQ(read.header.title, header.title);
    EXPECT_EQ(read.header.offset, header.offset);
    EXPECT_EQ(read.rows.lyricRows(), rows);
}

}  // namespace
