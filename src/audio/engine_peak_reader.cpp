#include "audio/engine_peak_reader.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <system_error>
#include <utility>

#include "audio/audio_decoder.h"
#include "audio/peak_columns.h"
#include "core/songs/audio_player.h"

using namespace core;

struct EnginePeakReader::Job {
    std::string path;
    std::shared_ptr<SongPeaks> peaks;
    std::optional<PeakCacheKey> key;
    PeakCache cache;
    int64_t segmentFrames = 0;
    int64_t segments = 0;
    std::atomic<int64_t> nextSegment{1};  // segment 0 is the first worker's
    std::atomic<int64_t> segmentsDone{0};
    std::atomic<bool> cancelled{false};
    std::atomic<bool> damaged{false};  // a segment could not be read whole: not cached

    Job(std::string songPath, std::optional<PeakCacheKey> songKey, std::string cacheFolder)
        : path(std::move(songPath)), key(std::move(songKey)), cache(std::move(cacheFolder)) {}
};

namespace {

using Job = EnginePeakReader::Job;

// Frames decoded between looks at the cancel flag, and published at once: about 0.2 s of song,
// a millisecond or so of decoding.
constexpr std::size_t kChunkFrames = 8192;

class SegmentReader {
public:
    SegmentReader(AudioDecoder& decoder, Job& job)
        : decoder_(decoder),
          job_(job),
          channels_(static_cast<std::size_t>(decoder.channels())),
          perColumn_(job.peaks->framesPerColumn()),
          samples_(kChunkFrames * channels_),
          columns_(kChunkFrames / static_cast<std::size_t>(perColumn_) + 1) {}

    // Publishes the columns of `segment`; stops early when the job is cancelled.
    void read(int64_t segment) {
        const int64_t first = segment * job_.segmentFrames;
        const int64_t end = std::min(first + job_.segmentFrames, job_.peaks->frames());
        int64_t at = first;
        try {
            moveTo(first);
            at = readColumns(first, end);
        } catch (...) {
            // A seek that failed: the rest of the segment stays silent.
        }
        if (at < end && !job_.cancelled) {
            job_.damaged = true;
            publishSilence(at, end);
        }
    }

private:
    // Puts the decoder at `frame`. The decoders seek to the sample (for MP3 the samples after a
    // seek may differ from a decode from the start in the last bits of a float, as playback's
    // do); one that cannot is read from the start on one worker instead.
    void moveTo(int64_t frame) {
        if (position_ == frame) return;
        position_ = -1;  // unknown, should the seek fail
        decoder_.seek(frame);
        position_ = frame;
    }

    // Decodes [first, end) chunk by chunk and publishes each; returns where it stopped.
    int64_t readColumns(int64_t first, int64_t end) {
        int64_t at = first;
        while (at < end && !job_.cancelled.load(std::memory_order_relaxed)) {
            const auto wanted = static_cast<std::size_t>(std::min<int64_t>(end - at, kChunkFrames));
            const std::size_t got = decoder_.read(samples_.data(), wanted);
            position_ += static_cast<int64_t>(got);
            // A short read ends the song early: its last column holds what there was.
            const std::size_t whole = got < wanted ? got : wanted;
            if (whole > 0) {
                columnsOf(samples_.data(), whole, static_cast<int>(channels_), perColumn_,
                          columns_.data());
                const std::size_t count = (whole + static_cast<std::size_t>(perColumn_) - 1) /
                                          static_cast<std::size_t>(perColumn_);
                job_.peaks->publish(columnOf(at), columns_.data(), count);
                at += static_cast<int64_t>(count) * perColumn_;
            }
            if (got < wanted) return std::min(at, end);
        }
        return std::min(at, end);
    }

    void publishSilence(int64_t from, int64_t end) {
        const std::size_t first = columnOf(from);
        const std::size_t last = columnOf(end + perColumn_ - 1);
        const std::vector<PeakPair> silence(last - first);
        job_.peaks->publish(first, silence.data(), silence.size());
    }

    std::size_t columnOf(int64_t frame) const {
        return static_cast<std::size_t>(frame / perColumn_);
    }

    AudioDecoder& decoder_;
    Job& job_;
    std::size_t channels_;
    int perColumn_;
    std::vector<float> samples_;
    std::vector<PeakPair> columns_;
    int64_t position_ = 0;  // the frame the decoder gives next
};

// Keeps the complete peaks, unless the song changed while it was read.
void storeInCache(const Job& job) {
    if (!job.key || job.damaged || job.cancelled) return;
    if (peakCacheKeyOf(job.path, job.key->framesPerColumn) != job.key) return;
    job.cache.store(*job.key, *job.peaks);
}

// A worker: opens its own decoder unless it was handed one, then reads segments until none is
// left or the job is cancelled.
void work(const std::shared_ptr<Job>& job, std::unique_ptr<AudioDecoder> decoder,
          int64_t segment) noexcept {
    try {
        if (!decoder) decoder = openAudioDecoder(job->path);
        SegmentReader reader(*decoder, *job);
        if (segment < 0) segment = job->nextSegment.fetch_add(1);
        while (segment < job->segments && !job->cancelled) {
            reader.read(segment);
            if (job->segmentsDone.fetch_add(1) + 1 == job->segments) storeInCache(*job);
            segment = job->nextSegment.fetch_add(1);
        }
    } catch (...) {
        // A decoder that cannot open here (the file went away meanwhile) leaves its share to
        // the others; a segment is never left half taken, as reading one does not throw.
    }
}

}  // namespace

EnginePeakReader::EnginePeakReader(PeakReaderSettings settings) : settings_(std::move(settings)) {
    settings_.framesPerColumn = std::max(1, settings_.framesPerColumn);
}

EnginePeakReader::~EnginePeakReader() {
    cancel();
}

void EnginePeakReader::cancel() {
    if (job_) job_->cancelled = true;
    for (std::thread& worker : workers_) worker.join();
    workers_.clear();
    job_.reset();
}

std::shared_ptr<const SongPeaks> EnginePeakReader::read(const std::string& path) {
    cancel();
    const int perColumn = settings_.framesPerColumn;
    auto job = std::make_shared<Job>(path, peakCacheKeyOf(path, perColumn), settings_.cacheFolder);
    if (job->key) {
        if (auto cached = job->cache.load(*job->key)) return cached;
    }
    std::unique_ptr<AudioDecoder> decoder = openAudioDecoder(path);
    const int rate = decoder->sampleRate();
    // A stream whose length is still being counted (a cut Ogg file) has no size to draw yet.
    const int64_t frames = decoder->lengthKnown() ? decoder->lengthFrames() : 0;
    job->peaks = std::make_shared<SongPeaks>(rate, frames, perColumn);
    if (frames == 0) return job->peaks;

    const double seconds = std::max(settings_.segmentSeconds, 0.0);
    const auto columnsPerSegment = std::max<int64_t>(1, std::llround(seconds * rate / perColumn));
    job->segmentFrames = columnsPerSegment * perColumn;
    job->segments = (frames + job->segmentFrames - 1) / job->segmentFrames;
    const int cores = settings_.threads > 0
                          ? settings_.threads
                          : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // A decoder that cannot seek exactly reads the whole song from its start, on one worker.
    const int threads =
        decoder->seeksExactly() ? static_cast<int>(std::min<int64_t>(cores, job->segments)) : 1;
    job_ = job;
    try {
        workers_.emplace_back(work, job, std::move(decoder), 0);
    } catch (const std::system_error& error) {
        job_.reset();
        throw AudioError(std::string("The song's picture cannot be read: ") + error.what());
    }
    for (int i = 1; i < threads; ++i) {
        try {
            workers_.emplace_back(work, job, nullptr, -1);
        } catch (const std::system_error&) {
            break;  // the workers there are share the segments
        }
    }
    return job->peaks;
}
