#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/timing/time_text.h"

// Times one line word by word from the main window while a click track plays through the real
// player on the sound server, recording the sink's monitor: word mode on, and one Space per word
// (then one for the line's end), each a set delay after its onset is heard. The onsets are clicks
// at known song times. Each stamp, as the line's word tags keep it, is compared with the heard
// onset plus how long after it the press came, as the recording's clock tells.
struct WordStampRunSettings {
    core::TagPrecision precision = core::TagPrecision::Hundredths;
    int sinkRate = 44100;
};

struct WordStamp {
    double onsetMs;       // the song time that starts the word (or ends the line)
    int injectedDelayMs;  // how long after hearing it the press was meant to come
    double pressDelayMs;  // how long after its heard onset the press came
    double expectedMs;    // the onset plus that delay, less the reaction time
    int32_t stampMs;      // read back from the line's word tags
    double errorMs() const { return stampMs - expectedMs; }
};

struct WordStampRunResult {
    std::string output;      // which output played: "pulse" or "sdl"
    std::string skipReason;  // set when the machine was too loaded to measure
    int32_t reactionTimeMs = 0;
    std::vector<WordStamp> words;   // per word, in order
    WordStamp end{};                // the line's end
    std::string timedText;          // the line's text after the presses
    std::string lineTag;            // the line's own tag after the presses
    bool rowKeptWhileWords = true;  // the current row stayed on the line until its end
    bool movedOnAtEnd = false;      // the end's press moved to the next row
    double longestPressUs = 0;
};

// The words of the timed line, as the grid is given them.
extern const char* const kTimedLineWords;

// `folder` takes the generated track. Throws std::runtime_error where it cannot record or play.
// Needs a QApplication.
WordStampRunResult measureWordStamps(const WordStampRunSettings& settings,
                                     const std::string& folder);
