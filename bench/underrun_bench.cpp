// Dropouts of playback on the sound server: plays FILE through the real player for SECONDS of
// wall clock at 1x and again at 0.5x, polling the position every 50 ms as the window's clock
// does, and prints per speed how often the server ran out of audio (its underrun
// notifications), how far the position ended behind the song time that the wall clock gives
// since the first audio was heard (the silence the dropouts put in, in song time), and the
// largest shortfall between two polls: how much less song the position moved on than the wall
// clock between them gives (a dropout of that length, or a poll that read a stale position).
// bench/run-underrun-bench.sh runs it on a private server with two busy processes beside it.
//
// Usage: underrun_bench FILE [SECONDS]   (TUNEMARK_AUDIO_OUTPUT=pulse to insist on the server)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <thread>

#include "audio/real_audio_player.h"
#include "core/songs/audio_player.h"

using namespace core;
using Clock = std::chrono::steady_clock;

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(50);

struct Figures {
    int64_t underruns = 0;
    double behindMs = 0;          // song time the position ended behind the wall clock's
    double worstShortfallMs = 0;  // song time a poll moved on less than the wall clock
    double playedMs = 0;          // wall time from the first audio heard to the end
    std::string output;
    std::string underrunTimes;  // seconds after the start at which the count went up
};

double msBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

Figures play(const std::string& path, double speed, double seconds) {
    RealAudioPlayer player;
    player.setSpeed(speed);
    player.load(path);
    player.start();
    Figures figures;
    figures.output = player.outputName();
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(seconds));
    // Counted from the first poll that hears the song move: the start-up is not a dropout.
    bool moving = false;
    Clock::time_point firstAt{};
    int32_t firstPosition = 0;
    int32_t position = player.position();
    Clock::time_point now = Clock::now();
    Clock::time_point lastAt = now;
    int32_t last = position;
    const Clock::time_point startedAt = now;
    int64_t underruns = 0;
    while (now < end && player.playState() == PlayState::Playing) {
        std::this_thread::sleep_for(kPollInterval);
        now = Clock::now();
        position = player.position();
        if (player.outputUnderruns() != underruns) {
            underruns = player.outputUnderruns();
            char at[32];
            std::snprintf(at, sizeof at, " %.1f", msBetween(startedAt, now) / 1000);
            figures.underrunTimes += at;
        }
        if (!moving && position != last) {
            moving = true;
            firstAt = now;
            firstPosition = position;
        } else if (moving) {
            const double shortfall = msBetween(lastAt, now) * speed - (position - last);
            if (shortfall > figures.worstShortfallMs) figures.worstShortfallMs = shortfall;
        }
        lastAt = now;
        last = position;
    }
    figures.underruns = player.outputUnderruns();
    if (moving) {
        figures.playedMs = msBetween(firstAt, now);
        figures.behindMs = figures.playedMs * speed - (position - firstPosition);
    }
    if (player.playState() != PlayState::Playing)
        std::fprintf(stderr, "the song ended before %.0f s at %.2fx\n", seconds, speed);
    player.stop();
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s FILE [SECONDS]\n", argv[0]);
        return 2;
    }
    const double seconds = argc == 3 ? std::atof(argv[2]) : 80;
    try {
        for (const double speed : {1.0, 0.5}) {
            const Figures figures = play(argv[1], speed, seconds);
            std::printf(
                "%gx underruns: %lld   position behind the song by %.0f ms after %.1f s; "
                "worst shortfall between polls %.0f ms (polled every %lld ms); output %s\n",
                speed, static_cast<long long>(figures.underruns), figures.behindMs,
                figures.playedMs / 1000, figures.worstShortfallMs,
                static_cast<long long>(kPollInterval.count()), figures.output.c_str());
            if (figures.underruns > 0)
                std::printf("  underruns at (s after the start):%s\n",
                            figures.underrunTimes.c_str());
            std::fflush(stdout);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
