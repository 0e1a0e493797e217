// Speed of the follow-along row, which the clock finds every 50 ms on the GUI thread by reading
// every line of the document. Argument: lyric lines, each stamped in the first tag cell.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/lyrics/lyrics_table.h"
#include "core/timing/follow_along.h"
#include "core/timing/time_text.h"

using namespace core;

namespace {

// Lines 350 ms apart, as a stamped song has them; every tenth line has only its second tag cell
// set and every twentieth none, so that the scan meets the harder rows too.
std::vector<LyricRow> stampedLines(int count) {
    std::vector<LyricRow> lines(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        LyricRow& row = lines[static_cast<std::size_t>(i)];
        const std::string tag = timeTagText(int64_t{i} * 350);
        if (i % 20 == 19) {
            // untimed
        } else if (i % 10 == 9) {
            row[1] = tag;
        } else {
            row[0] = tag;
        }
        row[kTextColumn] = "The words of lyric line number " + std::to_string(i + 1);
    }
    return lines;
}

void followAlong(benchmark::State& run) {
    const int count = static_cast<int>(run.range(0));
    const std::vector<LyricRow> lines = stampedLines(count);
    const int32_t middle = static_cast<int32_t>(int64_t{count} * 350 / 2);
    for (auto _ : run) benchmark::DoNotOptimize(followAlongRow(lines, middle));
    run.SetItemsProcessed(static_cast<int64_t>(run.iterations()) * count);
}

}  // namespace

BENCHMARK(followAlong)->Arg(40)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
