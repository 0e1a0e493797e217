#include "playback/sndfile_decoder.h"

#include <sndfile.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "playback/audio_player.h"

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

class SndfileDecoder final : public AudioDecoder {
public:
    SndfileDecoder(UniqueFd file, const std::string& path) : file_(std::move(file)) {
        // The descriptor stays ours (SF_FALSE), so it is closed once, also when opening fails.
        sndfile_.reset(sf_open_fd(file_.get(), SFM_READ, &info_, SF_FALSE));
        if (!sndfile_ || !isPlayableContainer(info_.format) || info_.channels < 1 ||
            info_.channels > 8) {
            throw AudioError("Not a supported audio file: " + path);
        }
        checkSampleRate(info_.samplerate, path);
        length_ = lengthIsPlausible() ? info_.frames : measuredLength();
        if (length_ <= 0) throw AudioError("Not a supported audio file: " + path);
    }

    int sampleRate() const override { return info_.samplerate; }
    int channels() const override { return info_.channels; }
    int64_t lengthFrames() const override { return length_; }

    std::size_t read(float* out, std::size_t frames) noexcept override {
        const sf_count_t got = sf_readf_float(sndfile_.get(), out, static_cast<sf_count_t>(frames));
        return got > 0 ? static_cast<std::size_t>(got) : 0;
    }

    void seek(int64_t frame) override {
        // Past the end the library may search a damaged stream for a very long time.
        if (sf_seek(sndfile_.get(), std::clamp<int64_t>(frame, 0, length_), SEEK_SET) < 0) {
            throw AudioError("Cannot seek in the audio file: " +
                             std::string(sf_strerror(sndfile_.get())));
        }
    }

private:
    // An Ogg stream cut short has no last page to tell its length, and the library reports
    // SF_COUNT_MAX; a damaged header may claim more than the file can hold.
    bool lengthIsPlausible() const {
        struct stat status {};
        if (::fstat(file_.get(), &status) != 0 || info_.frames == SF_COUNT_MAX) return false;
        return info_.frames / kMaxFramesPerFileByte <= static_cast<int64_t>(status.st_size);
    }

    // Decodes the whole stream to count its frames, and goes back to the start; 0 when that
    // fails.
    int64_t measuredLength() {
        std::vector<float> scratch(static_cast<std::size_t>(kMeasureChunkFrames * info_.channels));
        int64_t frames = 0;
        for (;;) {
            const sf_count_t got =
                sf_readf_float(sndfile_.get(), scratch.data(), kMeasureChunkFrames);
            if (got <= 0) break;
            frames += got;
        }
        return sf_seek(sndfile_.get(), 0, SEEK_SET) == 0 ? frames : 0;
    }

    struct SndfileCloser {
        void operator()(SNDFILE* sndfile) const { sf_close(sndfile); }
    };

    UniqueFd file_;
    SF_INFO info_{};
    std::unique_ptr<SNDFILE, SndfileCloser> sndfile_;
    int64_t length_ = 0;
};

}  // namespace

std::unique_ptr<AudioDecoder> openSndfileDecoder(UniqueFd file, const std::string& path) {
    return std::make_unique<SndfileDecoder>(std::move(file), path);
}
