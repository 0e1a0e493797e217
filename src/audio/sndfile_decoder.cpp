#include "audio/sndfile_decoder.h"

#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/songs/audio_player.h"

using namespace core;

namespace {

bool isPlayableContainer(int format) {
    switch (format & SF_FORMAT_TYPEMASK) {
        case SF_FORMAT_WAV:
        case SF_FORMAT_WAVEX:
        case SF_FORMAT_RF64:
        case SF_FORMAT_AIFF:
        case SF_FORMAT_FLAC:
        case SF_FORMAT_OGG:
            return true;
        default:
            return false;
    }
}

// More frames per byte of file than any real stream holds (a Vorbis or Opus packet of one byte,
// a FLAC frame of one constant block): a length beyond that is a damaged header's.
constexpr int64_t kMaxFramesPerFileByte = 8192;

// Frames decoded at a time while measuring a length.
constexpr sf_count_t kMeasureChunkFrames = 4096;

// The file from where the container starts, as libsndfile reads it. It never sees the ID3v2
// tags in front: they would make it take the file for MPEG and decode it with an mpg123 handle
// of its own, which writes its warnings to the terminal.
class FileView {
public:
    FileView(int fd, off_t start) : fd_(fd), start_(start) {
        struct stat status {};
        if (::fstat(fd, &status) == 0 && status.st_size > start) size_ = status.st_size - start;
    }

    sf_count_t size() const { return size_; }

    static SF_VIRTUAL_IO* io() {
        static SF_VIRTUAL_IO callbacks{&length, &seek, &read, &write, &tell};
        return &callbacks;
    }

private:
    static FileView& self(void* user) { return *static_cast<FileView*>(user); }

    static sf_count_t length(void* user) { return self(user).size_; }

    static sf_count_t seek(sf_count_t offset, int whence, void* user) {
        FileView& view = self(user);
        const sf_count_t base =
            whence == SEEK_CUR ? view.position_ : (whence == SEEK_END ? view.size_ : 0);
        sf_count_t target = 0;
        // A damaged header can ask for any offset.
        if (__builtin_add_overflow(base, offset, &target) || target < 0) return -1;
        view.position_ = target;
        return target;
    }

    // Called in the audio callback: a system call, no allocation.
    static sf_count_t read(void* out, sf_count_t bytes, void* user) {
        FileView& view = self(user);
        if (bytes <= 0 || view.position_ >= view.size_) return 0;
        const auto wanted = static_cast<std::size_t>(std::min(bytes, view.size_ - view.position_));
        std::size_t done = 0;
        while (done < wanted) {
            const ssize_t got = ::pread(
                view.fd_, static_cast<char*>(out) + done, wanted - done,
                view.start_ + static_cast<off_t>(view.position_) + static_cast<off_t>(done));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            done += static_cast<std::size_t>(got);
        }
        view.position_ += static_cast<sf_count_t>(done);
        return static_cast<sf_count_t>(done);
    }

    static sf_count_t write(const void*, sf_count_t, void*) { return 0; }

    static sf_count_t tell(void* user) { return self(user).position_; }

    int fd_;
    off_t start_;
    sf_count_t size_ = 0;
    sf_count_t position_ = 0;
};

class SndfileDecoder final : public AudioDecoder {
public:
    SndfileDecoder(UniqueFd file, off_t start, const std::string& path)
        : file_(std::move(file)), view_(file_.get(), start) {
        sndfile_.reset(sf_open_virtual(FileView::io(), SFM_READ, &info_, &view_));
        if (!sndfile_ || !isPlayableContainer(info_.format) || info_.channels < 1 ||
            info_.channels > 8) {
            throw AudioError("Not a supported audio file: " + path);
        }
        checkSampleRate(info_.samplerate, path);
        if (lengthIsPlausible()) {
            length_ = info_.frames;
            if (length_ <= 0) throw AudioError("Not a supported audio file: " + path);
            lengthKnown_ = true;
        } else {
            // Counting the frames means decoding the whole stream, seconds for hours of it: done
            // on a thread with a handle of its own, while this one plays. A stream without a
            // single frame is refused here at once.
            if (!hasAFrame()) throw AudioError("Not a supported audio file: " + path);
            counter_ = std::thread([this, start] { countFrames(start); });
        }
    }

    ~SndfileDecoder() override {
        stopCounting_ = true;
        if (counter_.joinable()) counter_.join();
    }

    int sampleRate() const override { return info_.samplerate; }
    int channels() const override { return info_.channels; }
    int64_t lengthFrames() const override { return length_; }
    bool lengthKnown() const override { return lengthKnown_; }

    std::size_t read(float* out, std::size_t frames) noexcept override {
        const sf_count_t got = sf_readf_float(sndfile_.get(), out, static_cast<sf_count_t>(frames));
        return got > 0 ? static_cast<std::size_t>(got) : 0;
    }

    void seek(int64_t frame) override {
        // Past the end the library may search a damaged stream for a very long time.
        if (sf_seek(sndfile_.get(), std::clamp<int64_t>(frame, 0, length_.load()), SEEK_SET) < 0) {
            throw AudioError("Cannot seek in the audio file: " +
                             std::string(sf_strerror(sndfile_.get())));
        }
    }

    bool seeksExactly() const override {
        return (info_.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_OGG;
    }

private:
    // An Ogg stream cut short has no last page to tell its length, and the library reports
    // SF_COUNT_MAX; a damaged header may claim more than the file can hold.
    bool lengthIsPlausible() const {
        return info_.frames != SF_COUNT_MAX &&
               info_.frames / kMaxFramesPerFileByte <= static_cast<int64_t>(view_.size());
    }

    bool hasAFrame() {
        std::vector<float> frame(static_cast<std::size_t>(info_.channels));
        return sf_readf_float(sndfile_.get(), frame.data(), 1) == 1 &&
               sf_seek(sndfile_.get(), 0, SEEK_SET) == 0;
    }

    // Decodes the whole stream on a handle of its own to count its frames; the count so far is
    // the length until the end is reached.
    void countFrames(off_t start) {
        FileView view(file_.get(), start);
        SF_INFO info{};
        std::unique_ptr<SNDFILE, SndfileCloser> sndfile(
            sf_open_virtual(FileView::io(), SFM_READ, &info, &view));
        if (sndfile) {
            std::vector<float> scratch(
                static_cast<std::size_t>(kMeasureChunkFrames * info.channels));
            int64_t frames = 0;
            while (!stopCounting_) {
                const sf_count_t got =
                    sf_readf_float(sndfile.get(), scratch.data(), kMeasureChunkFrames);
                if (got <= 0) break;
                frames += got;
                length_ = frames;
            }
        }
        lengthKnown_ = true;
    }

    struct SndfileCloser {
        void operator()(SNDFILE* sndfile) const { sf_close(sndfile); }
    };

    UniqueFd file_;
    FileView view_;
    SF_INFO info_{};
    std::unique_ptr<SNDFILE, SndfileCloser> sndfile_;
    std::atomic<int64_t> length_ = 0;
    std::atomic<bool> lengthKnown_ = false;
    std::atomic<bool> stopCounting_ = false;
    std::thread counter_;  // counts the frames of a stream whose header cannot tell them
};

}  // namespace

std::unique_ptr<AudioDecoder> openSndfileDecoder(UniqueFd file, off_t start,
                                                 const std::string& path) {
    return std::make_unique<SndfileDecoder>(std::move(file), start, path);
}
