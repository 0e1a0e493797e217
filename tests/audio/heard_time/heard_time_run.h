#pragma once

#include <optional>
#include <string>
#include <vector>

// Plays a click track through the real player on the sound server while recording the sink's
// monitor and polling the player's position every 2 ms, then compares, click by click, the
// position reported when a click was heard with the click's song time. Also plays two seeks
// and a pause, and measures how much old audio went on after each seek and how much audio was
// heard twice (or skipped) across the pause.
struct HeardTimeSettings {
    int fileRate = 44100;
    int sinkRate = 44100;          // the null sink's rate; resampled when it differs
    double firstPlaySeconds = 10;  // from the start, before the first seek
    double afterEventSeconds = 4;  // after each seek and after the resume
};

struct HeardTimeResult {
    std::string output;            // which output played: "pulse" or "sdl"
    std::string skipReason;        // set when the machine was too loaded to measure
    std::vector<double> errorsMs;  // position minus the song time heard, one per click
    // The same for the clicks heard in steady play: 300 ms and more after a start, seek or
    // resume, so that the old audio after a seek is left out.
    std::vector<double> steadyErrorsMs;
    // Only where the sink plays the file's own rate, so that samples can be matched:
    std::vector<double> oldAudioMs;      // per seek: old audio heard after the seek was made
    std::optional<double> heardTwiceMs;  // across the pause
    std::optional<double> skippedMs;     // across the pause
};

// `folder` takes the generated track. Throws std::runtime_error where it cannot record or play.
HeardTimeResult measureHeardTime(const HeardTimeSettings& settings, const std::string& folder);

struct ErrorSummary {
    double mean, spread, worst, median, within5OfMedian;  // spread: standard deviation
};
ErrorSummary summarise(std::vector<double> errorsMs);
