#include "playback/sndfile_decoder.h"

#include <sndfile.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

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

class SndfileDecoder final : public AudioDecoder {
public:
    SndfileDecoder(UniqueFd file, const std::string& path) : file_(std::move(file)) {
        // The descriptor stays ours (SF_FALSE), so it is closed once, also when opening fails.
        sndfile_.reset(sf_open_fd(file_.get(), SFM_READ, &info_, SF_FALSE));
        if (!sndfile_ || !isPlayableContainer(info_.format) || info_.frames <= 0 ||
            info_.samplerate <= 0 || info_.channels < 1 || info_.channels > 8) {
            throw AudioError("Not a supported audio file: " + path);
        }
    }

    int sampleRate() const override { return info_.samplerate; }
    int channels() const override { return info_.channels; }
    int64_t lengthFrames() const override { return info_.frames; }

    std::size_t read(float* out, std::size_t frames) noexcept override {
        const sf_count_t got = sf_readf_float(sndfile_.get(), out, static_cast<sf_count_t>(frames));
        return got > 0 ? static_cast<std::size_t>(got) : 0;
    }

    void seek(int64_t frame) override {
        if (sf_seek(sndfile_.get(), frame, SEEK_SET) < 0) {
            throw AudioError("Cannot seek in the audio file: " +
                             std::string(sf_strerror(sndfile_.get())));
        }
    }

private:
    struct SndfileCloser {
        void operator()(SNDFILE* sndfile) const { sf_close(sndfile); }
    };

    UniqueFd file_;
    SF_INFO info_{};
    std::unique_ptr<SNDFILE, SndfileCloser> sndfile_;
};

}  // namespace

std::unique_ptr<AudioDecoder> openSndfileDecoder(UniqueFd file, const std::string& path) {
    return std::make_unique<SndfileDecoder>(std::move(file), path);
}
