// Plays a file for a while on SDL's dummy driver (unless TUNEMARK_AUDIO_OUTPUT or
// SDL_AUDIODRIVER say otherwise),
// polls the position every 50 ms as the window's clock does, and prints the steps' statistics.
//
// Usage: audio_position_bench FILE [SECONDS]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "audio/real_audio_player.h"

using namespace core;

// Measures how evenly the player's reported position advances against the steady clock. One loop
// collects wall times and positions under the same index; after the player stops, the statistics
// are worked out from the differences between neighbouring polls. The environment defaults are set
// before the player is constructed, and a value already there wins. The figures divide by the
// number of steps, so a run needs at least two polls.
int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s FILE [SECONDS]\n", argv[0]);
        return 2;
    }
    const double seconds = argc == 3 ? std::atof(argv[2]) : 10.0;
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::setenv("TUNEMARK_AUDIO_OUTPUT", "sdl", 0);
    using Clock = std::chrono::steady_clock;
    try {
        RealAudioPlayer player;
        player.load(argv[1]);
        player.start();
        const std::string outputName = player.outputName();
        const auto started = Clock::now();
        std::vector<double> wallMs;
        std::vector<int32_t> positions;
        // Tested before the sleep, so the last poll can land a little past the requested time.
        while (std::chrono::duration<double>(Clock::now() - started).count() < seconds) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // Taken right before the position, so that both values describe nearly the same
            // moment.
            wallMs.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - started).count());
            positions.push_back(player.position());
        }
        player.stop();

        std::vector<double> steps;
        int backward = 0;
        for (std::size_t i = 1; i < positions.size(); ++i) {
            // Positions 100, 150, 140 give steps of 50 and -10, and one backward step.
            steps.push_back(positions[i] - positions[i - 1]);
            if (positions[i] < positions[i - 1]) ++backward;
        }
        double mean = 0;
        for (double step : steps) mean += step;
        mean /= static_cast<double>(steps.size());
        double variance = 0;
        for (double step : steps) variance += (step - mean) * (step - mean);
        const double deviation = std::sqrt(variance / static_cast<double>(steps.size()));
        // The step minus the wall-clock time between the polls: what the position adds on its own.
        double jitter = 0;
        for (std::size_t i = 1; i < positions.size(); ++i) {
            // A poll that wakes late lengthens both differences: a step of 55 ms over 53 ms of
            // wall time leaves 2 ms.
            const double extra = steps[i - 1] - (wallMs[i] - wallMs[i - 1]);
            jitter += extra * extra;
        }
        // No mean is taken off here, so a steady drift counts too, unlike in the deviation above.
        jitter = std::sqrt(jitter / static_cast<double>(steps.size()));
        // Measured from the first poll to the last, which leaves out any delay before the first:
        // 9950 ms of position over 10000 ms gives 0.9950.
        const double rate =
            (positions.back() - positions.front()) / (wallMs.back() - wallMs.front());

        std::printf("output          %s (SDL driver %s)\n", outputName.c_str(),
                    std::getenv("SDL_AUDIODRIVER"));
        std::printf("polls           %zu over %.1f s, every 50 ms\n", positions.size(), seconds);
        std::printf("step            mean %.2f ms, deviation %.2f ms, min %.0f, max %.0f ms\n",
                    mean, deviation, *std::min_element(steps.begin(), steps.end()),
                    *std::max_element(steps.begin(), steps.end()));
        std::printf("step - wall     rms %.2f ms\n", jitter);
        std::printf("backward steps  %d\n", backward);
        std::printf("rate            %.4f of the wall clock\n", rate);
    } catch (const AudioError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
