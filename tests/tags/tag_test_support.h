#pragma once

#include <string>

// Songs made at test time and the outside tools that read them back.
namespace tagtest {

// A new empty folder under the system's temporary folder, removed by the caller.
std::string makeTemporaryFolder();
void removeTree(const std::string& folder);

// The fixtures' folder, made once per test program (make-tag-fixtures.sh).
const std::string& fixtureFolder();

std::string readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::string& bytes);
void copyFile(const std::string& from, const std::string& to);

// Runs a shell command and gives its standard output; fails the test when it exits non-zero.
std::string run(const std::string& command);
std::string quoted(const std::string& text);

// What mutagen reads from a song, as read_tags.py writes it: a value by name.
std::string mutagenValue(const std::string& song, const std::string& name);

// SHA-256 of the song's decoded samples, decoded by the format's own command-line decoder.
std::string decodedAudioHash(const std::string& song);

// Names of the files in a folder, sorted.
std::string folderListing(const std::string& folder);

}  // namespace tagtest
