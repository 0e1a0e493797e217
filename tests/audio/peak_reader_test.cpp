// The engine's song peaks: read in segments on several threads they are what one decode from the
// start gives, a click shows in the column of its first sample, a read stops when it is
// cancelled or another song is chosen, and a song read before comes from the cache.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "audio/audio_decoder.h"
#include "audio/audio_test_support.h"
#include "audio/engine_peak_reader.h"

using namespace core;
using namespace std::chrono_literals;

namespace {

// Waits for every column, a minute at most (the reads here take well under a second).
bool waitComplete(const SongPeaks& peaks) {
    for (int i = 0; i < 30000 && !peaks.complete(); ++i) std::this_thread::sleep_for(2ms);
    return peaks.complete();
}

struct Reference {
    int sampleRate = 0;
    int64_t frames = 0;
    std::vector<PeakPair> columns;
};

// The peaks written out plainly from one decode of the whole song from its start.
Reference referencePeaks(const std::string& path) {
    auto decoder = openAudioDecoder(path);
    const auto channels = static_cast<std::size_t>(decoder->channels());
    const std::vector<float> samples = decodeFrames(*decoder);
    Reference reference{decoder->sampleRate(), static_cast<int64_t>(samples.size() / channels), {}};
    const std::size_t perColumn = kPeakFramesPerColumn * channels;
    for (std::size_t first = 0; first < samples.size(); first += perColumn) {
        const std::size_t end = std::min(samples.size(), first + perColumn);
        float low = samples[first];
        float high = samples[first];
        for (std::size_t i = first; i < end; ++i) {
            low = std::min(low, samples[i]);
            high = std::max(high, samples[i]);
        }
        reference.columns.push_back({std::clamp(low, -1.0f, 1.0f), std::clamp(high, -1.0f, 1.0f)});
    }
    return reference;
}

// Three workers on segments of about 0.3 s, whose starts fall inside MP3 frames: many seeks.
PeakReaderSettings manySegments() {
    return {.threads = 3, .segmentSeconds = 0.29, .cacheFolder = ""};
}

// After a seek the MP3 decoder's samples may differ from a decode from the start in the last bits
// of a float (the MPEG-2 file's do). Samples shifted by a single frame move the peaks of the
// columns on a slope of these tones by about 1e-2, and a seek 65 frames off (as libsndfile's
// Vorbis seek was seen to be) by more still.
constexpr float kLastBits = 1e-6f;

class SplitPeaks : public testing::TestWithParam<const char*> {};

TEST_P(SplitPeaks, equal_one_decode_from_the_start) {
    const std::string path = fixturePath(GetParam());
    const Reference reference = referencePeaks(path);
    EnginePeakReader reader(manySegments());
    const auto peaks = reader.read(path);
    ASSERT_TRUE(waitComplete(*peaks));
    EXPECT_EQ(peaks->sampleRate(), reference.sampleRate);
    EXPECT_EQ(peaks->frames(), reference.frames);
    ASSERT_EQ(peaks->columnCount(), reference.columns.size());
    int wrong = 0;
    for (std::size_t i = 0; i < reference.columns.size() && wrong < 5; ++i) {
        const PeakPair got = peaks->column(i);
        const PeakPair& want = reference.columns[i];
        if (std::abs(got.low - want.low) <= kLastBits &&
            std::abs(got.high - want.high) <= kLastBits)
            continue;
        ++wrong;
        ADD_FAILURE() << "column " << i << " (frame " << i * kPeakFramesPerColumn
                      << "): " << got.low << ".." << got.high << ", one decode gives " << want.low
                      << ".." << want.high;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, SplitPeaks,
                         testing::Values("cbr_128k.mp3", "vbr_xing.mp3", "vbr_no_header.mp3",
                                         "mpeg2_22k_mono.mp3", "id3v2_large.mp3",
                                         "free_format_400k.mp3", "noise_65s.mp3", "pcm.wav",
                                         "lossless.flac", "vorbis.ogg", "opus.opus"),
                         [](const testing::TestParamInfo<const char*>& param) {
                             return testNameFrom(param.param);
                         });

struct ClickCase {
    const char* file;
    int sampleRate;
    std::vector<int64_t> clickFrames;  // as tests/fixtures/make-audio-fixtures.sh places them
    bool lossless;
};

void PrintTo(const ClickCase& c, std::ostream* out) {
    *out << c.file;
}

const std::vector<int64_t> kClicks44k = {30000, 44100, 70017, 100031, 131000, 160063};
const ClickCase kClickCases[] = {
    {"clicks.wav", 44100, kClicks44k, true},
    {"clicks.flac", 44100, kClicks44k, true},
    {"clicks_192k.mp3", 44100, kClicks44k, false},
    {"clicks_96k.flac", 96000, {50000, 96000, 150017, 200031}, true},
};

class ClickPeaks : public testing::TestWithParam<ClickCase> {};

// The first column loud enough to be the click, near where it should be; -1 when none is.
long firstLoudColumn(const SongPeaks& peaks, std::size_t around) {
    const std::size_t from = around > 16 ? around - 16 : 0;
    for (std::size_t i = from; i < std::min(peaks.columnCount(), around + 16); ++i) {
        const PeakPair pair = peaks.column(i);
        if (std::max(-pair.low, pair.high) > 0.35f) return static_cast<long>(i);
    }
    return -1;
}

TEST_P(ClickPeaks, a_click_shows_in_the_column_of_its_first_sample) {
    const ClickCase& c = GetParam();
    if (c.lossless) {
        // The file is what the test says it is: each click starts at its frame, after silence.
        auto decoder = openAudioDecoder(fixturePath(c.file));
        const auto channels = static_cast<std::size_t>(decoder->channels());
        const std::vector<float> samples = decodeFrames(*decoder);
        for (const int64_t frame : c.clickFrames) {
            const auto at = static_cast<std::size_t>(frame) * channels;
            ASSERT_LT(at, samples.size());
            EXPECT_EQ(samples[at - channels], 0.0f) << "before the click at " << frame;
            EXPECT_GT(std::abs(samples[at]), 0.5f) << "the click at " << frame;
        }
    }
    EnginePeakReader reader(manySegments());
    const auto peaks = reader.read(fixturePath(c.file));
    ASSERT_TRUE(waitComplete(*peaks));
    EXPECT_EQ(peaks->sampleRate(), c.sampleRate) << "peaks are in the song's own frames";
    for (const int64_t frame : c.clickFrames) {
        const auto column = static_cast<std::size_t>(frame / kPeakFramesPerColumn);
        const long loud = firstLoudColumn(*peaks, column);
        ASSERT_GE(loud, 0) << "no click near frame " << frame;
        if (c.lossless) {
            EXPECT_EQ(loud, static_cast<long>(column)) << "the click at frame " << frame;
        }
        // Where the window looks for the click's song time.
        const double ms = 1000.0 * static_cast<double>(frame) / c.sampleRate;
        const auto shown = static_cast<long>(peaks->columnAt(ms));
        EXPECT_LE(std::abs(loud - shown), 1) << "the click at " << ms << " ms";
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ClickPeaks, testing::ValuesIn(kClickCases),
                         [](const testing::TestParamInfo<ClickCase>& param) {
                             return testNameFrom(param.param.file);
                         });

// Reading 65 s of MP3 takes a tenth of a second or more: a read cancelled at once is far from
// done, unless this thread was held up that long.
TEST(PeakReader, cancel_stops_the_read_and_keeps_what_was_published) {
    EnginePeakReader reader({.threads = 2, .cacheFolder = ""});
    const auto peaks = reader.read(fixturePath("noise_65s.mp3"));
    reader.cancel();
    const std::size_t published = peaks->publishedCount();
    if (peaks->complete()) GTEST_SKIP() << "the test was held up until the read was done";
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(peaks->publishedCount(), published) << "a worker went on after the cancel";
    EXPECT_FALSE(peaks->complete());
}

TEST(PeakReader, a_new_song_replaces_the_one_being_read) {
    EnginePeakReader reader({.threads = 2, .cacheFolder = ""});
    const auto first = reader.read(fixturePath("noise_65s.mp3"));
    const auto second = reader.read(fixturePath("lossless.flac"));
    const std::size_t published = first->publishedCount();
    const bool firstDone = first->complete();
    ASSERT_TRUE(waitComplete(*second));
    EXPECT_EQ(first->publishedCount(), published) << "the first song was still read";
    const Reference reference = referencePeaks(fixturePath("lossless.flac"));
    ASSERT_EQ(second->columnCount(), reference.columns.size());
    for (std::size_t i = 0; i < reference.columns.size(); ++i) {
        ASSERT_EQ(second->column(i).high, reference.columns[i].high) << "column " << i;
    }
    if (firstDone) GTEST_SKIP() << "the test was held up until the first read was done";
    EXPECT_FALSE(first->complete());
}

TEST(PeakReader, reader_gone_mid_read_leaves_the_peaks_as_they_were) {
    std::shared_ptr<const SongPeaks> peaks;
    {
        EnginePeakReader reader({.threads = 2, .cacheFolder = ""});
        peaks = reader.read(fixturePath("noise_65s.mp3"));
    }
    const std::size_t published = peaks->publishedCount();
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(peaks->publishedCount(), published);
}

TEST(PeakReader, a_song_read_before_comes_whole_from_the_cache_until_it_changes) {
    TempDir folder;
    const std::string song = folder.path("song.mp3");
    writeBytes(song, readBytes(fixturePath("cbr_128k.mp3")));
    const PeakReaderSettings settings{.threads = 2, .cacheFolder = folder.path("cache")};
    std::shared_ptr<const SongPeaks> read;
    {
        EnginePeakReader reader(settings);
        read = reader.read(song);
        ASSERT_TRUE(waitComplete(*read));
    }  // the workers are joined: the cache is written
    EnginePeakReader reader(settings);
    const auto cached = reader.read(song);
    ASSERT_TRUE(cached->complete()) << "not whole at once";
    ASSERT_EQ(cached->columnCount(), read->columnCount());
    for (std::size_t i = 0; i < read->columnCount(); ++i) {
        ASSERT_EQ(cached->column(i).low, read->column(i).low) << "column " << i;
        ASSERT_EQ(cached->column(i).high, read->column(i).high) << "column " << i;
    }

    // Saved again (new tags, say): read again, and kept under the new time.
    const auto before = peakCacheKeyOf(song, kPeakFramesPerColumn);
    const timespec times[2] = {{0, UTIME_OMIT}, {1'600'000'000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, song.c_str(), times, 0), 0);
    const auto after = peakCacheKeyOf(song, kPeakFramesPerColumn);
    ASSERT_TRUE(before && after);
    const auto reread = reader.read(song);
    ASSERT_TRUE(waitComplete(*reread));
    reader.cancel();
    const PeakCache cache(settings.cacheFolder);
    EXPECT_EQ(cache.load(*before), nullptr);
    EXPECT_NE(cache.load(*after), nullptr);
}

TEST(PeakReader, a_song_that_cannot_be_opened_is_an_audio_error) {
    EnginePeakReader reader({.cacheFolder = ""});
    EXPECT_THROW(reader.read(fixturePath("no such file.mp3")), AudioError);
    const auto peaks = reader.read(fixturePath("cbr_128k.mp3"));
    EXPECT_TRUE(waitComplete(*peaks)) << "the reader reads after an error";
}

}  // namespace
