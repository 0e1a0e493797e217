#pragma once

#include <cstdint>
#include <vector>

#include "audio/heard_time/click_track.h"

// What a measured run leaves for the analysis. Times are microseconds of the steady clock.
struct PositionPoll {
    int64_t timeUs;
    int32_t positionMs;
};

struct TransportEvent {
    enum class Kind { Start, Seek, Pause, Resume, Speed, Stop };
    Kind kind;
    int64_t timeUs;  // just before the call
    double speed;    // the playback speed from then on
};

struct HeardTimeSession {
    const ClickTrack* track = nullptr;
    int recordingRate = 0;
    std::vector<float> recording;
    bool recordingHadHoles = false;
    // The recording's sample n was heard at n / recordingRate seconds minus this.
    int64_t recordingOffsetUs = 0;
    std::vector<PositionPoll> polls;
    std::vector<TransportEvent> events;
};
