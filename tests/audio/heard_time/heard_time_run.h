#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Plays a click track through the real player on the sound server while recording the sink's
// monitor and polling the player's position every 2 ms, then compares, click by click, the
// position reported when a click was heard with the click's song time. Also plays two seeks
// and a pause, and measures how much old audio went on after each seek and how much audio was
// heard twice (or skipped) across the pause. At a slower speed it plays the same steps, then
// changes the speed while playing; the old audio and the pause's seam are measured at normal
// speed only, where the recording can be matched with the song sample by sample.
struct HeardTimeSettings {
    int fileRate = 44100;
    int sinkRate = 44100;          // the null sink's rate; resampled when it differs
    double firstPlaySeconds = 10;  // from the start, before the first seek
    double afterEventSeconds = 4;  // after each seek and after the resume
    double speed = 1.0;            // from the start
    double speedChangeTo = 0;      // changed to this while playing at the end; 0: no change
    std::vector<int32_t> seeksMs = {30000, 12000};  // made one after the other while playing
};

struct HeardTimeResult {
    std::string output;            // which output played: "pulse" or "sdl"
    std::string skipReason;        // set when the machine was too loaded to measure
    int64_t underruns = 0;         // the output ran out of audio (where it can tell)
    std::vector<double> errorsMs;  // position minus the song time heard, one per click
    // The same for the clicks heard in steady play: 300 ms and more after a start, seek or
    // resume, so that the old audio after a seek is left out.
    std::vector<double> steadyErrorsMs;
    // The errors of the clicks heard after a seek, and after the change of speed.
    std::vector<double> afterSeekErrorsMs;
    std::vector<double> afterSpeedChangeErrorsMs;
    // Per click of the two above: how long after its seek, or the change, it was heard.
    std::vector<double> afterSeekSinceMs;
    std::vector<int> afterSeekClicks;  // per click after a seek: its number
    std::vector<double> afterSpeedChangeSinceMs;
    // Only where the sink plays the file's own rate, so that samples can be matched:
    std::vector<double> oldAudioMs;        // per seek: old audio heard after the seek was made
    std::vector<int64_t> seekStartFrames;  // per seek: the song frame the new audio starts at
    std::optional<double> heardTwiceMs;    // across the pause
    std::optional<double> skippedMs;       // across the pause
};

// `folder` takes the generated track. Throws std::runtime_error where it cannot record or play.
HeardTimeResult measureHeardTime(const HeardTimeSettings& settings, const std::string& folder);

struct ErrorSummary {
    double mean, spread, worst, median, within5OfMedian;  // spread: standard deviation
};
ErrorSummary summarise(std::vector<double> errorsMs);
