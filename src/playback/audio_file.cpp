// Opening an audio file: the checks a user's mistake can fail, then the decoder that the
// file's content (never its name) calls for.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "playback/audio_decoder.h"
#include "playback/audio_format.h"
#include "playback/audio_player.h"
#include "playback/mpg123_decoder.h"
#include "playback/sndfile_decoder.h"
#include "playback/unique_fd.h"

namespace {

// ID3v2 tags in a row that we skip before giving up; real files have one, rarely two.
constexpr int kMaxTags = 8;

[[noreturn]] void throwOpenError(int error, const std::string& path) {
    if (error == ENOENT || error == ENOTDIR) throw AudioError("File not found: " + path);
    if (error == EACCES || error == EPERM) throw AudioError("File access denied: " + path);
    throw AudioError("Cannot open " + path + ": " + std::strerror(error));
}

// Reads up to `size` bytes at `offset`, fewer at the end of the file.
std::vector<unsigned char> readAt(int fd, off_t offset, std::size_t size, const std::string& path) {
    std::vector<unsigned char> bytes(size);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got =
            ::pread(fd, bytes.data() + done, size - done, offset + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw AudioError("Cannot read " + path + ": " + std::strerror(errno));
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}

struct Probe {
    AudioFormat format;
    off_t afterTags;  // where the audio starts, after any ID3v2 tags
};

Probe probeFormat(int fd, const std::string& path) {
    off_t offset = 0;
    for (int tag = 0; tag < kMaxTags; ++tag) {
        const std::size_t size = id3v2TagSize(readAt(fd, offset, 10, path));
        if (size == 0) break;
        offset += static_cast<off_t>(size);
    }
    return {detectAudioFormat(readAt(fd, offset, kFormatProbeBytes, path)), offset};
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
    if (!file) throwOpenError(errno, path);
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) throwOpenError(errno, path);
    if (S_ISDIR(status.st_mode)) throw AudioError("This is a folder, not an audio file: " + path);
    if (!S_ISREG(status.st_mode)) throw AudioError("Not an audio file: " + path);
    if (status.st_size == 0) throw AudioError("The file is empty: " + path);

    const Probe probe = probeFormat(file.get(), path);
    switch (probe.format) {
        case AudioFormat::Mpeg:
            return openMpg123Decoder(std::move(file), path);
        case AudioFormat::Wav:
        case AudioFormat::Aiff:
        case AudioFormat::Flac:
        case AudioFormat::Ogg:
            return openSndfileDecoder(std::move(file), probe.afterTags, path);
        case AudioFormat::Unknown:
            break;
    }
    throw AudioError("Not a supported audio file: " + path);
}
