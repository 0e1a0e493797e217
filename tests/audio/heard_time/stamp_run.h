#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/timing/time_text.h"

// Plays a click track from the main window through the real player on the sound server while
// recording the sink's monitor, sends Space to the lyrics grid at recorded instants, and compares
// each stamp with the song time heard at its instant: the clicks heard just before and after it,
// timed by the server's own clock of the recording.
struct StampRunSettings {
    core::TagPrecision precision = core::TagPrecision::Hundredths;
    int sinkRate = 44100;
    int presses = 60;
    double speed = 1.0;
};

struct StampRunResult {
    std::string output;  // which output played: "pulse" or "sdl"
    // Set when the machine was too loaded to measure; the errors are there where the recording
    // was whole, for a benchmark to print.
    std::string skipReason;
    int64_t underruns = 0;         // the output ran out of audio while the presses were made
    std::vector<double> errorsMs;  // stamp minus the song time heard at the press, per press
    // The presses handled in time and their stamps, for another reference to judge.
    struct Stamped {
        int64_t atUs;  // the steady clock halfway through the press
        double stampMs;
    };
    std::vector<Stamped> stamped;
    double longestPressUs = 0;  // the longest a press took to be handled
    // How long after the recording's clock says a click was heard its samples reached the
    // recorder (least and median over the clicks). Below zero the clock is wrong: it puts the
    // click after the moment it was already recorded.
    double heardToReceivedMinMs = 0, heardToReceivedMedianMs = 0;
};

// `folder` takes the generated track. Throws std::runtime_error where it cannot record or play.
// Needs a QApplication.
StampRunResult measureStamps(const StampRunSettings& settings, const std::string& folder);

struct StampSummary {
    double median = 0, mean = 0;
    double within10 = 0, within6 = 0;  // shares of the errors within 10 ms and 6 ms of 0
};
StampSummary summariseStamps(std::vector<double> errorsMs);
