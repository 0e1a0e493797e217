// The CPU share of one core that playback takes at each speed: the player's fill path (decode,
// and below speed 1 the time stretch) run as fast as it goes on part of a file, with no device,
// in pulls of one callback's size. The share is the CPU time over the time that audio takes to
// play at that speed. A file of more than two channels or above 48 kHz is measured twice: as the
// file holds it and as the player hands it on, mixed down to stereo at 48 kHz or below.
//
// Usage: audio_speed_bench FILE [SONG_SECONDS]
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/audio_decoder.h"
#include "audio/output_format_decoder.h"
#include "audio/time_stretch_stage.h"
#include "core/songs/audio_player.h"

using namespace core;

namespace {

constexpr std::size_t kCallbackFrames = 2048;
constexpr double kGoalAtSlowest = 0.25;  // of one core, at half speed

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

struct Figures {
    double cpuSeconds = 0;
    double playSeconds = 0;
    double worstPullMs = 0;  // the slowest single callback's worth
};

Figures playThrough(AudioDecoder& decoder, double speed, int64_t songFrames) {
    decoder.seek(0);
    TimeStretchStage stage(decoder.sampleRate(), decoder.channels(), speed);
    std::vector<float> buffer(kCallbackFrames * static_cast<std::size_t>(decoder.channels()));
    Figures figures;
    int64_t output = 0;
    const double start = threadCpuSeconds();
    while (stage.sourceFramesRead() < songFrames) {
        const double before = threadCpuSeconds();
        const std::size_t got = stage.pull(decoder, buffer.data(), kCallbackFrames);
        const double pullMs = (threadCpuSeconds() - before) * 1000;
        if (pullMs > figures.worstPullMs) figures.worstPullMs = pullMs;
        output += static_cast<int64_t>(got);
        if (got < kCallbackFrames) break;
    }
    figures.cpuSeconds = threadCpuSeconds() - start;
    figures.playSeconds = static_cast<double>(output) / decoder.sampleRate();
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s FILE [SONG_SECONDS]\n", argv[0]);
        return 2;
    }
    const double songSeconds = argc == 3 ? std::atof(argv[2]) : 60;
    try {
        bool goalMet = true;
        auto asFile = openAudioDecoder(argv[1]);
        const bool fits =
            asFile->channels() <= kMaxOutputChannels && asFile->sampleRate() <= kMaxOutputRate;
        for (const bool asPlayed : {false, true}) {
            if (asPlayed && fits) break;
            auto decoder =
                asPlayed ? fitForOutput(openAudioDecoder(argv[1])) : openAudioDecoder(argv[1]);
            const auto songFrames = static_cast<int64_t>(songSeconds * decoder->sampleRate());
            std::printf("%s %s (%d Hz, %d channels), %.0f s of song per speed\n",
                        asPlayed ? "as played " : "as decoded", argv[1], decoder->sampleRate(),
                        decoder->channels(), songSeconds);
            std::printf("speed   CPU s   played s   share of one core   slowest %zu-frame pull\n",
                        kCallbackFrames);
            for (double speed : kPlaybackSpeeds) {
                const Figures figures = playThrough(*decoder, speed, songFrames);
                const double share = figures.cpuSeconds / figures.playSeconds;
                std::printf("%.2fx  %6.2f   %8.1f   %16.1f %%   %.2f ms (plays %.1f ms)\n", speed,
                            figures.cpuSeconds, figures.playSeconds, 100 * share,
                            figures.worstPullMs, 1000.0 * kCallbackFrames / decoder->sampleRate());
                if (speed == kSlowestSpeed && share > kGoalAtSlowest && (asPlayed || fits))
                    goalMet = false;
            }
        }
        std::printf("goal            at most %.0f %% of one core at %.1fx: %s\n",
                    100 * kGoalAtSlowest, kSlowestSpeed, goalMet ? "met" : "NOT met");
    } catch (const AudioError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
