// The cost of one clock tick's follow-along look-up, which runs every 50 ms on the GUI thread,
// and of rebuilding the index after the document changed. Arguments: lyric lines, and the tag
// cells each line has stamped (4 x 500,000 = 2 million tags).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/lyrics/lyrics_table.h"
#include "core/timing/follow_along.h"
#include "core/timing/time_text.h"

using namespace core;

namespace {

// Lines 350 ms apart, as a stamped song has them; every tenth line has its first tag cell empty
// and every twentieth no tag, so that the harder rows are met too.
std::vector<LyricRow> stampedLines(int count, int tagsPerLine) {
    std::vector<LyricRow> lines(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        LyricRow& row = lines[static_cast<std::size_t>(i)];
        if (i % 20 == 19) continue;  // untimed
        for (int cell = i % 10 == 9 ? 1 : 0; cell < tagsPerLine; ++cell)
            row[static_cast<std::size_t>(cell)] = timeTagText(int64_t{i} * 350 + cell * 100);
        row[kTextColumn] = "The words of lyric line number " + std::to_string(i + 1);
    }
    return lines;
}

// One tick: the row at the position, with the document unchanged since the last tick.
void followAlongTick(benchmark::State& run) {
    const int count = static_cast<int>(run.range(0));
    const std::vector<LyricRow> lines = stampedLines(count, static_cast<int>(run.range(1)));
    FollowAlongIndex index;
    index.rebuild(lines);
    int32_t position = 0;
    const auto songMs = static_cast<int32_t>(int64_t{count} * 350);
    for (auto _ : run) {
        benchmark::DoNotOptimize(index.rowAt(position));
        position = (position + 50) % (songMs + 1);
    }
}

// The first tick after an edit: the index is built again from every line.
void followAlongRebuild(benchmark::State& run) {
    const std::vector<LyricRow> lines =
        stampedLines(static_cast<int>(run.range(0)), static_cast<int>(run.range(1)));
    FollowAlongIndex index;
    for (auto _ : run) index.rebuild(lines);
}

}  // namespace

BENCHMARK(followAlongTick)
    ->Args({1000, 1})
    ->Args({100000, 1})
    ->Args({500000, 4})
    ->Unit(benchmark::kNanosecond);
BENCHMARK(followAlongRebuild)
    ->Args({1000, 1})
    ->Args({100000, 1})
    ->Args({500000, 4})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
