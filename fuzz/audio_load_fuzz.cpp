// Loading a song from arbitrary bytes: open it, decode a bounded stretch, seek around and decode
// again. A clean AudioError is the only acceptable failure; a crash, a sanitizer report, any
// other exception, a leak or a word written to stderr by a decoder library is a finding.
#include <fcntl.h>
#include <sanitizer/common_interface_defs.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "audio/audio_decoder.h"
#include "core/songs/audio_player.h"
#include "fuzz_check.h"

using namespace core;

namespace {

constexpr std::size_t kChunkFrames = 4096;
// Bounds the work per input: about 0.75 s of audio at 44.1 kHz first, a chunk after each seek.
constexpr std::size_t kMaxFramesFromStart = 8 * kChunkFrames;

// The song is written into an in-memory file and opened by its /proc path like any file; a
// second in-memory file catches what is written to stderr while the decoders run.
struct Scratch {
    int songFd = -1;
    std::string songPath;
    int noiseFd = -1;
    int stderrFd = -1;
};

Scratch& scratch() {
    static Scratch instance;
    return instance;
}

void writeSong(const std::uint8_t* data, std::size_t size) {
    const int fd = scratch().songFd;
    FUZZ_CHECK(::ftruncate(fd, 0) == 0);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t written = ::pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        FUZZ_CHECK(written > 0);
        done += static_cast<std::size_t>(written);
    }
}

// Reads chunks until `limit` frames or the end; every read stays within what was asked.
void decodeUpTo(AudioDecoder& decoder, std::vector<float>& buffer, std::size_t limit) {
    std::size_t total = 0;
    while (total < limit) {
        const std::size_t got = decoder.read(buffer.data(), kChunkFrames);
        FUZZ_CHECK(got <= kChunkFrames);
        total += got;
        if (got < kChunkFrames) break;
    }
}

void exercise(const std::string& path) {
    const auto decoder = openAudioDecoder(path);
    FUZZ_CHECK(decoder->sampleRate() > 0);
    FUZZ_CHECK(decoder->channels() >= 1 && decoder->channels() <= 8);
    // A stream whose length is counted by decoding it counts on its own thread.
    while (!decoder->lengthKnown()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::int64_t length = decoder->lengthFrames();
    FUZZ_CHECK(length > 0);

    std::vector<float> buffer(kChunkFrames * static_cast<std::size_t>(decoder->channels()));
    decodeUpTo(*decoder, buffer, kMaxFramesFromStart);
    for (const std::int64_t frame : {length / 2, length, std::int64_t{0}, length - 1, length / 3}) {
        try {
            decoder->seek(frame);
        } catch (const AudioError&) {
            continue;  // a damaged file may refuse a seek; it must say so cleanly
        }
        decodeUpTo(*decoder, buffer, kChunkFrames);
    }
}

// Points stderr at the noise file while the decoders run, and back afterwards.
class CapturedStderr {
public:
    CapturedStderr() {
        std::fflush(stderr);
        FUZZ_CHECK(::ftruncate(scratch().noiseFd, 0) == 0);
        FUZZ_CHECK(::lseek(scratch().noiseFd, 0, SEEK_SET) == 0);
        FUZZ_CHECK(::dup2(scratch().noiseFd, STDERR_FILENO) == STDERR_FILENO);
    }
    CapturedStderr(const CapturedStderr&) = delete;
    CapturedStderr& operator=(const CapturedStderr&) = delete;
    ~CapturedStderr() {
        std::fflush(stderr);
        ::dup2(scratch().stderrFd, STDERR_FILENO);
    }
};

void reportNoise() {
    struct stat info {};
    FUZZ_CHECK(::fstat(scratch().noiseFd, &info) == 0);
    if (info.st_size == 0) return;
    std::string noise(static_cast<std::size_t>(info.st_size), '\0');
    const ssize_t got = ::pread(scratch().noiseFd, noise.data(), noise.size(), 0);
    noise.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    std::fprintf(stderr, "written to stderr while loading:\n%s\n", noise.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Scratch& s = scratch();
    s.songFd = ::memfd_create("fuzz-song", MFD_CLOEXEC);
    s.noiseFd = ::memfd_create("fuzz-stderr", MFD_CLOEXEC);
    s.stderrFd = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    FUZZ_CHECK(s.songFd >= 0 && s.noiseFd >= 0 && s.stderrFd >= 0);
    s.songPath = "/proc/self/fd/" + std::to_string(s.songFd);
    fuzzReportFd = s.stderrFd;
    // Sanitizer reports must reach the real stderr even while it is being captured.
    __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<std::intptr_t>(s.stderrFd)));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    writeSong(data, size);
    std::optional<std::string> unexpected;
    {
        CapturedStderr captured;
        try {
            exercise(scratch().songPath);
        } catch (const AudioError&) {
            // the clean failure of a file that is not a song
        } catch (const std::exception& error) {
            unexpected = error.what();
        } catch (...) {
            unexpected = "an exception of unknown type";
        }
    }
    if (unexpected) {
        std::fprintf(stderr, "loading threw something else than AudioError: %s\n",
                     unexpected->c_str());
        std::abort();
    }
    reportNoise();
    return 0;
}
