// Opening an audio file: the checks a user's mistake can fail, then the decoder that the
// file's content (never its name) calls for.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>
#include <vector>

#include "audio/audio_decoder.h"
#include "audio/mpg123_decoder.h"
#include "audio/sndfile_decoder.h"
#include "core/error_text.h"
#include "core/songs/audio_format.h"
#include "core/songs/audio_player.h"
#include "core/unique_fd.h"

using namespace core;

namespace {

// Worded as the file commands word it, with the path the user gave.
[[noreturn]] void throwFileError(int error, const std::string& path) {
    throw AudioError(ioErrorMessage(error) + ": " + path);
}

// Reads up to `size` bytes at `offset`, fewer at the end of the file.
std::vector<unsigned char> readAt(int fd, off_t offset, std::size_t size, const std::string& path) {
    std::vector<unsigned char> bytes(size);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got =
            ::pread(fd, bytes.data() + done, size - done, offset + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throwFileError(errno, path);
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}

AudioProbe probeFormat(int fd, const std::string& path) {
    return probeAudioFormat([&](int64_t offset, std::size_t size) {
        return readAt(fd, static_cast<off_t>(offset), size, path);
    });
}

}  // namespace

void checkSampleRate(long sampleRate, const std::string& path) {
    if (sampleRate < kMinSampleRate || sampleRate > kMaxSampleRate) {
        throw AudioError("Unsupported sample rate (" + std::to_string(sampleRate) +
                         " Hz): " + path);
    }
}

std::unique_ptr<AudioDecoder> openAudioDecoder(const std::string& path) {
    if (path.empty()) throw AudioError("File not found: (no file name)");
    // Non-blocking, so a named pipe cannot hang the window; it is refused below anyway.
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file) throwFileError(errno, path);
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) throwFileError(errno, path);
    if (S_ISDIR(status.st_mode)) throw AudioError("This is a folder, not an audio file: " + path);
    if (!S_ISREG(status.st_mode)) throw AudioError("Not an audio file: " + path);
    if (status.st_size == 0) throw AudioError("The file is empty: " + path);

    const AudioProbe probe = probeFormat(file.get(), path);
    switch (probe.format) {
        case AudioFormat::Mpeg:
            return openMpg123Decoder(std::move(file), path);
        case AudioFormat::Wav:
        case AudioFormat::Aiff:
        case AudioFormat::Flac:
        case AudioFormat::Ogg:
            return openSndfileDecoder(std::move(file), static_cast<off_t>(probe.audioStart), path);
        case AudioFormat::Unknown:
            break;
    }
    throw AudioError("Not a supported audio file: " + path);
}
