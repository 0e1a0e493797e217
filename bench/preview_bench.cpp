// Speed of the lyric preview on LRC files of 10 to 1,000,000 lines. The tick runs every 100 ms
// on the GUI thread, so it should stay well under 1 ms, and cost the same for any file.
// Arguments of each benchmark: lyric lines, tags per line.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/timing/preview_loader.h"
#include "core/timing/preview_tick.h"
#include "core/timing/time_text.h"

using namespace core;

namespace {

constexpr int64_t kFirstTagMs = 10000;
// 350 ms apart (10,000 lines in about an hour), closer for larger files, so that every tag
// stays within 999 minutes, the widest time tag.
constexpr int64_t kLongestSongMs = int64_t{999} * 60000;

int64_t spacingMs(int lines) {
    return std::max<int64_t>(1,
                             std::min<int64_t>(350, (kLongestSongMs - kFirstTagMs) / (lines + 30)));
}

// An LRC file as Save writes it: header lines, then lyric lines with `tagsPerLine` tags each.
std::string makeLrcFile(int lines, int tagsPerLine) {
    const int64_t spacing = spacingMs(lines);
    std::string file = "[ti:Benchmark]\r\n[ar:Tunemark]\r\n[al:]\r\n[offset:0]\r\n";
    for (int i = 0; i < lines; ++i) {
        for (int j = 0; j < tagsPerLine; ++j) {
            file += timeTagText(std::min(kFirstTagMs + (i + j * 7) * spacing, kLongestSongMs));
        }
        file += "The words of lyric line number " + std::to_string(i + 1) + "\r\n";
    }
    return file;
}

void previewLoad(benchmark::State& run) {
    const std::string file =
        makeLrcFile(static_cast<int>(run.range(0)), static_cast<int>(run.range(1)));
    PreviewState state;
    for (auto _ : run) {
        loadPreview(file, state);
        benchmark::DoNotOptimize(state.lines.data());
    }
    run.SetBytesProcessed(static_cast<int64_t>(run.iterations()) *
                          static_cast<int64_t>(file.size()));
}

// A tick at which nothing falls due: what most ticks of a song are.
void previewTickNothingDue(benchmark::State& run) {
    PreviewState state;
    loadPreview(makeLrcFile(static_cast<int>(run.range(0)), static_cast<int>(run.range(1))), state);
    for (auto _ : run) {
        benchmark::DoNotOptimize(previewTick(state, 0));
    }
}

// Ticks every 100 ms through the song; the file is reloaded (untimed) at its end.
void previewTickPlaythrough(benchmark::State& run) {
    const int lines = static_cast<int>(run.range(0));
    const std::string file = makeLrcFile(lines, static_cast<int>(run.range(1)));
    const auto songEnd = static_cast<int32_t>(kFirstTagMs + (lines + 30) * spacingMs(lines));
    PreviewState state;
    loadPreview(file, state);
    int32_t position = 0;
    for (auto _ : run) {
        benchmark::DoNotOptimize(previewTick(state, position));
        position += 100;
        if (position > songEnd) {
            run.PauseTiming();
            loadPreview(file, state);
            position = 0;
            run.ResumeTiming();
        }
    }
}

}  // namespace

BENCHMARK(previewLoad)->Args({10000, 1})->Args({10000, 4})->Unit(benchmark::kMillisecond);
BENCHMARK(previewTickNothingDue)
    ->Args({10, 1})
    ->Args({10000, 1})
    ->Args({10000, 4})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(previewTickPlaythrough)
    ->Args({10, 1})
    ->Args({10000, 1})
    ->Args({10000, 4})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
