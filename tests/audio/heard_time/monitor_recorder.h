#pragma once

#include <cstdint>
#include <optional>
#include <vector>

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

// Records the default source (the null sink's monitor on the private test server) as mono
// float at `rate`, with a 5 ms fragment, and tells the stream time of the sample being heard
// now: the server's own clock, which the player's position is compared with.
class MonitorRecorder {
public:
    explicit MonitorRecorder(int rate);  // throws std::runtime_error
    ~MonitorRecorder();
    MonitorRecorder(const MonitorRecorder&) = delete;
    MonitorRecorder& operator=(const MonitorRecorder&) = delete;

    // Microseconds of recording up to the sample heard now; nothing while the server has not
    // told its timing yet.
    std::optional<int64_t> streamTimeUs();

    // Ends the recording and hands over what was recorded.
    std::vector<float> finish();

    // The server dropped recorded audio (the recorder was too slow to read it).
    bool hadHoles() const { return holes_; }

    // When the recorded audio reached this program: a sample cannot have been heard after it
    // arrived, which bounds the stream time from outside the server. Read after finish().
    struct Arrival {
        int64_t samplesSoFar;
        int64_t steadyUs;  // std::chrono::steady_clock
    };
    const std::vector<Arrival>& arrivals() const { return arrivals_; }

private:
    static void onRead(pa_stream* stream, std::size_t bytes, void* self) noexcept;
    void close() noexcept;

    pa_threaded_mainloop* mainloop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    std::vector<float> samples_;
    std::vector<Arrival> arrivals_;
    bool holes_ = false;
};
