// Speed of the lyric preview on a 10,000-line LRC file. The tick runs every 100 ms on the GUI
// thread, so it should stay well under 1 ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "timing/preview_loader.h"
#include "timing/preview_tick.h"
#include "timing/time_text.h"

namespace {

constexpr int kLines = 10000;
constexpr int64_t kFirstTagMs = 10000;
constexpr int64_t kSpacingMs = 350;  // 10,000 lines in about an hour

// An LRC file as Save writes it: header lines, then lyric lines with `tagsPerLine` tags each.
std::string makeLrcFile(int tagsPerLine) {
    std::string file = "[ti:Benchmark]\r\n[ar:Tunemark]\r\n[al:]\r\n[offset:0]\r\n";
    for (int i = 0; i < kLines; ++i) {
        for (int j = 0; j < tagsPerLine; ++j) {
            const std::string tag = timeTagText(kFirstTagMs + (i + j * 7) * kSpacingMs);
            file += tag.size() == 10 ? tag : "[59:59.99]";
        }
        file += "The words of lyric line number " + std::to_string(i + 1) + "\r\n";
    }
    return file;
}

void previewLoad(benchmark::State& run) {
    const std::string file = makeLrcFile(static_cast<int>(run.range(0)));
    PreviewState state;
    for (auto _ : run) {
        loadPreview(file, state);
        benchmark::DoNotOptimize(state.lines.data());
    }
    run.SetBytesProcessed(static_cast<int64_t>(run.iterations()) *
                          static_cast<int64_t>(file.size()));
}

// The dearest tick: every slot still filled, so each is converted and compared, none falls due.
void previewTickNothingDue(benchmark::State& run) {
    PreviewState state;
    loadPreview(makeLrcFile(static_cast<int>(run.range(0))), state);
    for (auto _ : run) {
        benchmark::DoNotOptimize(previewTick(state, 0));
    }
}

// Ticks every 100 ms through the whole song; the file is reloaded (untimed) at its end.
void previewTickPlaythrough(benchmark::State& run) {
    const std::string file = makeLrcFile(static_cast<int>(run.range(0)));
    const int32_t songEnd = static_cast<int32_t>(kFirstTagMs + (kLines + 30) * kSpacingMs);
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

BENCHMARK(previewLoad)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(previewTickNothingDue)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK(previewTickPlaythrough)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
