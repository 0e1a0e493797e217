// Times the lyrics file path of Open lyrics and Save on one LRC file and prints the figures:
//   lrc_bench FILE                 read, parse, format and write FILE
//   lrc_bench --generate N FILE    first write a file of N lyric lines to FILE
//   lrc_bench --runs N FILE        run each step N times (default 7; 1 to count instructions)
// Each step runs several times; the best run is printed, since it is the least disturbed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "core/lyrics/io_error.h"
#include "core/lyrics/lrc_reader.h"
#include "core/lyrics/lrc_writer.h"
#include "core/lyrics/text_encoding.h"
#include "core/lyrics/text_file.h"

#ifdef TUNEMARK_BENCH_GRID
#include "app/grid/lyrics_grid_model.h"
#endif

using namespace core;

namespace {

int runs = 7;

// A typical lyrics file: the four header lines and lines of one or two tags before a Chinese
// text of 8 to 20 characters in UTF-8.
std::string generatedLrc(long lines) {
    std::string out = "[ti:\xE6\xAD\x8C]\r\n[ar:Singer]\r\n[al:Album]\r\n[offset:0]\r\n";
    char tag[32];
    for (long i = 0; i < lines; ++i) {
        const long hundredths = i * 317;
        std::snprintf(tag, sizeof tag, "[%02ld:%02ld.%02ld]", hundredths / 6000 % 100,
                      hundredths / 100 % 60, hundredths % 100);
        out += tag;
        if (i % 4 == 0) out += tag;
        for (long c = 0; c < 8 + i % 13; ++c) out += "\xE4\xBD\xA0";
        out += "\r\n";
    }
    return out;
}

// The best of the runs, as wall time and as the thread's CPU time: on a busy machine the CPU
// time still shows the work done while the wall time also counts waiting for a core.
struct StepTime {
    double wallMs = 1e300;
    double cpuMs = 1e300;
};

double threadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// `prepare` runs before each timed run, untimed: it drops the previous run's result, so that
// freeing it is not counted.
StepTime bestTime(
    const std::function<void()>& step, const std::function<void()>& prepare = [] {}) {
    StepTime best;
    for (int run = 0; run < runs; ++run) {
        prepare();
        const double cpuStart = threadCpuMilliseconds();
        const auto start = std::chrono::steady_clock::now();
        step();
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        best.wallMs = std::min(best.wallMs, took.count());
        best.cpuMs = std::min(best.cpuMs, threadCpuMilliseconds() - cpuStart);
    }
    return best;
}

void printStep(const char* name, StepTime time, std::size_t bytes) {
    const double megabytesPerSecond = static_cast<double>(bytes) / 1e6 / (time.wallMs / 1e3);
    std::printf("%-22s %9.3f ms %9.1f MB/s %9.3f ms CPU\n", name, time.wallMs, megabytesPerSecond,
                time.cpuMs);
}

int usage() {
    std::fprintf(stderr, "usage: lrc_bench [--generate LINES] [--runs N] FILE\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string path;
    long generateLines = -1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--generate") == 0 && i + 1 < argc) {
            generateLines = std::atol(argv[++i]);
        } else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (path.empty()) {
            path = argv[i];
        } else {
            return usage();
        }
    }
    if (path.empty()) return usage();

    try {
        if (generateLines >= 0) writeFileAtomically(path, generatedLrc(generateLines));

        std::string bytes;
        const StepTime readMs = bestTime([&] { bytes = readFileBytes(path); });
        LrcDocument document;
        const auto dropDocument = [&] { document = LrcDocument(); };
        // Open lyrics also tells the encoding, in a pass of its own over the bytes.
        volatile TextEncoding encoding = TextEncoding::Utf8;
        const StepTime detectMs = bestTime([&] { encoding = detectEncoding(bytes); });
        // The document keeps its own copy of the bytes, which is counted here.
        const StepTime parseMs = bestTime([&] { document = parseLrc(bytes); }, dropDocument);
        // The rows as the editor holds them, a string per cell, made when the grid takes them.
        std::vector<LyricRow> cells;
        const StepTime cellsMs =
            bestTime([&] { cells = document.rows.lyricRows(); }, [&] { cells = {}; });

#ifdef TUNEMARK_BENCH_GRID
        // Open lyrics hands the rows to the grid's model in one piece.
        LyricsDocument shown;
        LyricsGridModel model(shown);
        const StepTime fillMs =
            bestTime([&] { shown.replaceLines(cells); }, [&] { shown.replaceLines({}); });
#endif

        std::string written;
        const StepTime formatMs = bestTime([&] { written = formatLrc(document); });
        const std::string copyPath = path + ".bench-copy";
        const StepTime writeMs = bestTime([&] { writeFileAtomically(copyPath, written); });
        std::remove(copyPath.c_str());
        const StepTime openMs = bestTime([&] { document = readLrcFile(path); }, dropDocument);

        std::printf("%s: %zu bytes, %zu lyric lines, best of %d runs\n", path.c_str(), bytes.size(),
                    document.rows.size(), runs);
        printStep("read file", readMs, bytes.size());
        printStep("detect encoding", detectMs, bytes.size());
        printStep("parse", parseMs, bytes.size());
        printStep("rows as cells", cellsMs, bytes.size());
#ifdef TUNEMARK_BENCH_GRID
        printStep("fill grid model", fillMs, bytes.size());
#endif
        printStep("format", formatMs, written.size());
        printStep("write (atomic, fsync)", writeMs, written.size());
        printStep("read + parse", openMs, bytes.size());
    } catch (const IoError& error) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.what());
        return 1;
    }
    return 0;
}
