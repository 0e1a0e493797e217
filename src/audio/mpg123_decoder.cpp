/*
 * Decodes MP3 through libmpg123 to interleaved 32-bit floats at the file's own rate and channel
 * count; the library gets its bytes from a BufferedFileReader by way of two callbacks. The
 * constructor sets up the handle, opens the stream, pins the first frame's format and scans for
 * the length, and throws AudioError if a step fails. After that, read() and seek() share the
 * handle's stream position, so a read goes on from the last seek.
 */
#include "audio/mpg123_decoder.h"

#include <mpg123.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "audio/buffered_file_reader.h"
#include "core/songs/audio_format.h"
#include "core/songs/audio_player.h"

using namespace core;

namespace {

class Mpg123Decoder final : public AudioDecoder {
public:
    // reader_ takes the descriptor from file_, not from the parameter, which has been moved from
    // by then; this needs file_ declared before reader_.
    Mpg123Decoder(UniqueFd file, const std::string& path)
        : file_(std::move(file)), reader_(file_.get()) {
        int error = MPG123_OK;
        handle_.reset(mpg123_new(nullptr, &error));
        if (!handle_) {
            throw AudioError("The MP3 decoder cannot start: " +
                             std::string(mpg123_plain_strerror(error)));
        }
        // The order matters: the callbacks and formats must be set before the stream is opened,
        // and the scan needs it open. The scan walks the whole file, so that mpg123_length() gives
        // a counted length and not an estimate.
        if (!configure() || mpg123_open_handle(handle(), &reader_) != MPG123_OK || !fixFormat() ||
            mpg123_scan(handle()) != MPG123_OK) {
            throw AudioError("Not a supported audio file: " + path);
        }
        length_ = mpg123_length(handle());
        if (length_ <= 0) throw AudioError("Not a supported audio file: " + path);
        checkSampleRate(rate_, path);
    }

    int sampleRate() const override { return static_cast<int>(rate_); }
    int channels() const override { return channels_; }
    int64_t lengthFrames() const override { return length_; }

    std::size_t read(float* out, std::size_t frames) noexcept override {
        const std::size_t frameBytes = sizeof(float) * static_cast<std::size_t>(channels_);
        auto* bytes = reinterpret_cast<unsigned char*>(out);
        const std::size_t wanted = frames * frameBytes;
        std::size_t done = 0;
        while (done < wanted) {
            std::size_t got = 0;
            const int result = mpg123_read(handle(), bytes + done, wanted - done, &got);
            // Added before the result is looked at, since a call can deliver the last bytes
            // together with the end of the stream.
            done += got;
            // A new format is only announced, the output stays fixed; anything else but OK is
            // the end of the stream or an error that ends it.
            if (result == MPG123_NEW_FORMAT) continue;
            // A call that gives nothing ends the loop too, or it could repeat the same request for
            // ever.
            if (result != MPG123_OK || got == 0) break;
        }
        return done / frameBytes;
    }

    void seek(int64_t frame) override {
        // Out of range goes to the nearest end: -5 becomes 0, and anything past length_ becomes
        // length_.
        const auto clamped = static_cast<off_t>(std::clamp<int64_t>(frame, 0, length_));
        if (mpg123_seek(handle(), clamped, SEEK_SET) < 0) {
            throw AudioError("Cannot seek in the MP3 file: " +
                             std::string(mpg123_strerror(handle())));
        }
    }

private:
    mpg123_handle* handle() const { return handle_.get(); }

    static mpg123_ssize_t readFile(void* reader, void* out, std::size_t bytes) {
        return static_cast<BufferedFileReader*>(reader)->read(out, bytes);
    }

    static off_t seekFile(void* reader, off_t offset, int whence) {
        return static_cast<BufferedFileReader*>(reader)->seek(offset, whence);
    }

    bool configure() {
        // Quiet: a library must not write to the user's terminal. No Frankenstein streams: the
        // output format never changes and decoding stops where the header says the track ends.
        const long flags = MPG123_QUIET | MPG123_GAPLESS | MPG123_NO_FRANKENSTEIN;
        // No cleanup callback is passed, as the reader is a member here and not the library's to
        // free. Clearing the format list before filling it leaves float as the only encoding
        // allowed.
        return mpg123_replace_reader_handle(handle(), &readFile, &seekFile, nullptr) == MPG123_OK &&
               mpg123_param(handle(), MPG123_ADD_FLAGS, flags, 0.0) == MPG123_OK &&
               mpg123_param(handle(), MPG123_RESYNC_LIMIT, static_cast<long>(kMaxMpegJunk), 0.0) ==
                   MPG123_OK &&
               mpg123_format_none(handle()) == MPG123_OK && allowFloatAtAllRates();
    }

    bool allowFloatAtAllRates() {
        const long* rates = nullptr;
        std::size_t count = 0;
        mpg123_rates(&rates, &count);
        for (std::size_t i = 0; i < count; ++i) {
            if (mpg123_format(handle(), rates[i], MPG123_MONO | MPG123_STEREO,
                              MPG123_ENC_FLOAT_32) != MPG123_OK) {
                return false;
            }
        }
        return true;
    }

    // Reads the first frame's format and allows only that one from now on.
    bool fixFormat() {
        int encoding = 0;
        if (mpg123_getformat(handle(), &rate_, &channels_, &encoding) != MPG123_OK) return false;
        if (rate_ <= 0 || (channels_ != 1 && channels_ != 2) || encoding != MPG123_ENC_FLOAT_32) {
            return false;
        }
        // For a 44100 Hz stereo file the list shrinks to that one entry, so the 8 bytes per frame
        // that read() counts with hold for the whole stream.
        return mpg123_format_none(handle()) == MPG123_OK &&
               mpg123_format(handle(), rate_, channels_, MPG123_ENC_FLOAT_32) == MPG123_OK;
    }

    // Also frees the handle when the constructor throws after mpg123_new(), because handle_ is a
    // finished member by then.
    struct HandleDeleter {
        void operator()(mpg123_handle* handle) const { mpg123_delete(handle); }
    };

    UniqueFd file_;
    BufferedFileReader reader_;
    // Declared last: deleting the handle closes the stream before the reader and the file go.
    std::unique_ptr<mpg123_handle, HandleDeleter> handle_;
    long rate_ = 0;
    int channels_ = 0;
    int64_t length_ = 0;
};

}  // namespace

std::unique_ptr<AudioDecoder> openMpg123Decoder(UniqueFd file, const std::string& path) {
    return std::make_unique<Mpg123Decoder>(std::move(file), path);
}
