#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/real_audio_player.h"
#include "support/stepped_audio_output.h"

// The two ways an output may take a pause: the sound server keeps what it holds, SDL drops it
// and the player starts again from the frame heard. The player must do right by both; and, as
// on the sound server, also where the callback decodes ahead on a thread of its own.
struct PauseKind {
    const char* name;
    bool keepsAudioWhilePaused;
    bool decodesAhead = false;
};
inline const PauseKind kPauseKinds[] = {{"keeps_audio_at_pause", true},
                                        {"drops_audio_at_pause", false},
                                        {"decodes_ahead_and_keeps_audio_at_pause", true, true}};
inline std::string pauseKindName(const testing::TestParamInfo<PauseKind>& info) {
    return info.param.name;
}

// The real player on an output whose clock the test advances: every position is exact.
class SteppedPlayer : public testing::TestWithParam<PauseKind> {
protected:
    static SteppedOutputSettings settings() {
        SteppedOutputSettings settings;
        settings.keepsAudioWhilePaused = GetParam().keepsAudioWhilePaused;
        settings.decodesAhead = GetParam().decodesAhead;
        return settings;
    }

    // Advances the clock `ms` in steps of `stepMs`, checking that the position never goes back.
    void advanceWatching(int64_t ms, int64_t stepMs = 10) {
        int32_t last = player.position();
        for (int64_t done = 0; done < ms; done += stepMs) {
            clock.advance(stepMs);
            const int32_t position = player.position();
            ASSERT_GE(position, last) << "after " << done + stepMs << " ms";
            last = position;
        }
    }

    // The frames heard from `fromFrame` on, as interleaved samples.
    std::vector<float> heardFrom(std::size_t fromFrame, std::size_t frames) const {
        const auto& heard = clock.output()->heard();
        const std::size_t channels = static_cast<std::size_t>(clock.output()->channels());
        const auto begin = heard.begin() + static_cast<std::ptrdiff_t>(fromFrame * channels);
        return {begin, begin + static_cast<std::ptrdiff_t>(frames * channels)};
    }

    SteppedClock clock{settings()};
    RealAudioPlayer player{clock.opener()};
};

// The first frame (of `frames`) where `heard` and `expected` differ by more than the last bits an
// MP3 decoder may change after a seek, or -1 where they agree.
int64_t firstDifference(const std::vector<float>& heard, const std::vector<float>& expected,
                        std::size_t channels);

// `frames` frames of the song at `path` from its frame `from`, decoded straight through.
std::vector<float> songFrames(const std::string& path, int64_t from, std::size_t frames);
