/*
 * Gives the tag tests scratch folders, generated songs and readings of those songs by outside
 * programs. The readings go through run(), which hands a command line to the shell and marks the
 * test as failed on a bad exit status, so paths have to pass through quoted() first. Failures are
 * recorded without stopping the test, and callers still get a value back.
 */
#include "tag_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace tagtest {

namespace fs = std::filesystem;

std::string makeTemporaryFolder() {
    // mkdtemp replaces the X's in place, so it needs this writable string, which then holds the
    // real path.
    std::string pattern = (fs::temp_directory_path() / "tunemark-tags-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    return pattern;
}

void removeTree(const std::string& folder) {
    // With an error code remove_all reports failure without throwing, so a folder that is already
    // gone does no harm in a TearDown or destructor.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

const std::string& fixtureFolder() {
    // Made at the first use and removed when the program ends.
    struct Fixtures {
        // Members are initialised before the constructor body, so the folder exists when the
        // script runs.
        std::string folder = makeTemporaryFolder();
        Fixtures() {
            run(tagtest::quoted(TUNEMARK_TAG_TEST_DIR "/make-tag-fixtures.sh") + " " +
                tagtest::quoted(folder));
        }
        ~Fixtures() { removeTree(folder); }
    };
    static const Fixtures fixtures;
    return fixtures.folder;
}

std::string readBytes(const std::string& path) {
    // A file that cannot be opened reads as an empty string, with no failure recorded.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

void copyFile(const std::string& from, const std::string& to) {
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

std::string run(const std::string& command) {
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return {};
    }
    std::string output;
    char buffer[4096];
    // Reads to the end of the output before pclose waits for the command.
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, got);
    const int status = ::pclose(pipe);
    EXPECT_EQ(status, 0) << command;
    return output;
}

std::string quoted(const std::string& text) {
    std::string out = "'";
    // A single quote closes the string, adds an escaped quote and reopens it: it's becomes
    // 'it'\''s'.
    for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string mutagenValue(const std::string& song, const std::string& name) {
    const std::string out = makeTemporaryFolder();
    run("/usr/bin/python3 " + quoted(TUNEMARK_TAG_TEST_DIR "/read_tags.py") + " " + quoted(song) +
        " " + quoted(out));
    std::string value = readBytes(out + "/" + name);
    removeTree(out);
    return value;
}

std::string decodedAudioHash(const std::string& song) {
    const std::string q = quoted(song);
    const std::string extension = fs::path(song).extension().string();
    std::string decode;
    if (extension == ".mp3") decode = "mpg123 -q -s " + q;
    if (extension == ".flac")
        decode = "flac -d -s -c --force-raw-format --endian=little --sign=signed " + q;
    if (extension == ".ogg") decode = "oggdec -Q -R -o - " + q;
    // Without dither, so that the same stream decodes to the same samples every time.
    if (extension == ".opus") decode = "opusdec --quiet --no-dither --rate 48000 " + q + " -";
    if (extension == ".wav") decode = "sox " + q + " -t raw -";
    // Without pipefail the status would be that of sha256sum alone, and a failed decoder would go
    // unnoticed.
    return run("bash -o pipefail -c " + quoted(decode + " 2>/dev/null | sha256sum"));
}

std::string folderListing(const std::string& folder) {
    // directory_iterator has no fixed order; the set sorts the names so that listings compare as
    // plain strings.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    std::string listing;
    for (const std::string& name : names) listing += name + "\n";
    return listing;
}

}  // namespace tagtest
