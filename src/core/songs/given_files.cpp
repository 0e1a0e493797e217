/*
 * Sorts paths into songs, one lyrics file and error messages. Lyrics files are known by name alone
 * and are not opened here; any other path goes to songProblem, which opens the file and probes its
 * content. An empty message from it means a song, so each path ends up in exactly one of the three
 * places.
 */
#include "core/songs/given_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "core/error_text.h"
#include "core/songs/audio_format.h"
#include "core/songs/readable_name.h"
#include "core/unique_fd.h"

namespace core {

namespace {

// The suffix must be given in lower case, since only the characters of the text are lowered.
bool endsWithNoCase(const std::string& text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           std::equal(suffix.begin(), suffix.end(), text.end() - std::ssize(suffix),
                      [](char wanted, char got) {
                          // std::tolower is undefined for negative values other than EOF, which a
                          // byte above 0x7F can be as a plain char.
                          return wanted == std::tolower(static_cast<unsigned char>(got));
                      });
}

bool isLyricsName(const std::string& path) {
    return endsWithNoCase(path, ".lrc") || endsWithNoCase(path, ".txt");
}

// Why `path` is no song, or an empty text when it is one.
std::string songProblem(const std::string& path) {
    // Non-blocking, so a named pipe cannot hang the start.
    const UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file) return ioErrorMessage(errno) + ": " + readableName(path);
    const int fd = file.get();
    struct stat status {};
    // Folders, pipes and devices are not probed; they keep the Unknown format and get the message
    // for unsupported files.
    const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    AudioFormat format = AudioFormat::Unknown;
    int readError = 0;
    if (regular) {
        format = probeAudioFormat([&](int64_t offset, std::size_t size) {
                     std::vector<unsigned char> bytes(size);
                     ssize_t got;
                     // A signal can interrupt the read before it has brought any bytes; that is no
                     // fault of the file, so the read is repeated.
                     do {
                         got = ::pread(fd, bytes.data(), size, static_cast<off_t>(offset));
                     } while (got < 0 && errno == EINTR);
                     if (got < 0) readError = errno;
                     bytes.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
                     return bytes;
                 }).format;
    }
    // Checked before the format: a failed read hands the probe an empty block, whose result says
    // nothing about the file.
    if (readError != 0) return ioErrorMessage(readError) + ": " + readableName(path);
    if (format == AudioFormat::Unknown) return "Not a supported audio file: " + readableName(path);
    return {};
}

}  // namespace

GivenFiles sortGivenFiles(const std::vector<std::string>& paths) {
    GivenFiles sorted;
    for (const std::string& path : paths) {
        if (isLyricsName(path)) {
            // Empty can stand for "none yet" because a lyrics path holds at least its
            // four-character suffix.
            if (sorted.lyrics.empty()) {
                sorted.lyrics = path;
            } else {
                sorted.errors.push_back("Only one lyrics file can be opened at a time: " +
                                        readableName(path));
            }
        } else if (std::string problem = songProblem(path); problem.empty()) {
            sorted.songs.push_back(path);
        } else {
            sorted.errors.push_back(std::move(problem));
        }
    }
    return sorted;
}

}  // namespace core
