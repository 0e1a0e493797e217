// Turns a recorded run into the figures: matches the clicks heard with their song times, checks
// that the recording is whole, and finds where continuous audio ended and began again.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "audio/heard_time/heard_time_run.h"
#include "audio/heard_time/heard_time_session.h"

namespace {

constexpr int64_t kMaxPollAgeUs = 5000;
constexpr int64_t kSettleUs = 300'000;     // after a transport event, where old and new audio meet
constexpr float kSampleTolerance = 2e-4f;  // a few steps of 16 bits
constexpr double kStretchedOnsetTolerance = 0.015;  // seconds

struct Click {
    int64_t onset;    // in the recording
    int number;       // which click of the track
    int64_t heardUs;  // steady clock
    double speed;     // the playback speed when it was heard
};

class Analysis {
public:
    explicit Analysis(const HeardTimeSession& session) : s_(session) {
        for (const TransportEvent& event : s_.events) {
            if (event.speed != 1.0) stretched_ = true;
        }
        const auto speedAt = [](const void* self, int64_t sample) {
            const auto* analysis = static_cast<const Analysis*>(self);
            return analysis->speedAtUs(analysis->heardUs(sample));
        };
        for (const HeardClick& found : findClicks(s_.recording, s_.recordingRate, speedAt, this)) {
            // A click cut by a seek or the pause cannot be read: it is left out.
            if (found.number < 0 ||
                found.number >= static_cast<int>(s_.track->clickFrames.size())) {
                continue;
            }
            const int64_t heard = heardUs(found.onset);
            clicks_.push_back({found.onset, found.number, heard, speedAtUs(heard)});
        }
    }

    HeardTimeResult run() {
        HeardTimeResult result;
        if (s_.recordingHadHoles) {
            result.skipReason = "the recorder lost audio (too slow to read the monitor)";
            return result;
        }
        checkWhole(result);
        if (!result.skipReason.empty()) return result;
        collectErrors(result);
        if (!result.skipReason.empty()) return result;
        if (s_.recordingRate == s_.track->sampleRate && !stretched_) measureSeamsAt(result);
        return result;
    }

private:
    int64_t heardUs(int64_t sample) const {
        return sample * 1'000'000 / s_.recordingRate - s_.recordingOffsetUs;
    }

    // The speed set by the last transport event before `timeUs`.
    double speedAtUs(int64_t timeUs) const {
        double speed = s_.events.empty() ? 1.0 : s_.events.front().speed;
        for (const TransportEvent& event : s_.events) {
            if (event.timeUs <= timeUs) speed = event.speed;
        }
        return speed;
    }

    double songMs(int number) const {
        return static_cast<double>(s_.track->clickFrames[static_cast<std::size_t>(number)]) *
               1000.0 / s_.track->sampleRate;
    }

    // Where click `b` should lie after click `a` in the recording, when played straight on; a
    // click or two between them may be unreadable (a stretcher now and then blurs a chord). A
    // stretched click's onset moves by a few milliseconds with where it falls in the stretcher's
    // hops, so there a dropout shows only where it is longer than that.
    bool spacedExactly(const Click& a, const Click& b) const {
        const double songFrames =
            static_cast<double>(s_.track->clickFrames[static_cast<std::size_t>(b.number)] -
                                s_.track->clickFrames[static_cast<std::size_t>(a.number)]);
        const double expected = songFrames * s_.recordingRate / s_.track->sampleRate / b.speed;
        const double tolerance = b.speed == 1.0 ? 3 : kStretchedOnsetTolerance * s_.recordingRate;
        return b.number > a.number && b.number <= a.number + 3 && a.speed == b.speed &&
               std::abs(static_cast<double>(b.onset - a.onset) - expected) <= tolerance;
    }

    // The playing stretches between transport events, [from, to).
    struct Stretch {
        int64_t fromUs, toUs;
        TransportEvent::Kind startedBy;
        double speed;
    };
    std::vector<Stretch> playingStretches() const {
        std::vector<Stretch> stretches;
        for (std::size_t i = 0; i + 1 < s_.events.size(); ++i) {
            const auto kind = s_.events[i].kind;
            if (kind == TransportEvent::Kind::Start || kind == TransportEvent::Kind::Seek ||
                kind == TransportEvent::Kind::Resume || kind == TransportEvent::Kind::Speed) {
                stretches.push_back(
                    {s_.events[i].timeUs, s_.events[i + 1].timeUs, kind, s_.events[i].speed});
            }
        }
        return stretches;
    }

    // Inside each stretch (its first 300 ms aside, where old and new audio meet) every click
    // must be there, readable and exactly spaced; anything else is a dropout.
    void checkWhole(HeardTimeResult& result) const {
        for (const Stretch& stretch : playingStretches()) {
            const int64_t from = stretch.fromUs + kSettleUs;
            std::vector<const Click*> inside;
            for (const Click& click : clicks_) {
                if (click.heardUs >= from && click.heardUs < stretch.toUs) inside.push_back(&click);
            }
            const auto expected =
                static_cast<int64_t>(static_cast<double>(stretch.toUs - from) * stretch.speed) /
                100'000;
            if (static_cast<int64_t>(inside.size()) < expected - 1) {
                result.skipReason = "dropouts in the recording: " + std::to_string(inside.size()) +
                                    " clicks heard of about " + std::to_string(expected);
                return;
            }
            for (std::size_t i = 1; i < inside.size(); ++i) {
                if (!spacedExactly(*inside[i - 1], *inside[i])) {
                    result.skipReason =
                        "dropouts in the recording: click " + std::to_string(inside[i]->number) +
                        " heard " + std::to_string(inside[i]->onset - inside[i - 1]->onset) +
                        " samples after click " + std::to_string(inside[i - 1]->number);
                    return;
                }
            }
        }
    }

    // A click counts where a neighbour confirms it: a click cut by a seek has a wrong onset.
    bool confirmed(std::size_t i) const {
        return (i > 0 && spacedExactly(clicks_[i - 1], clicks_[i])) ||
               (i + 1 < clicks_.size() && spacedExactly(clicks_[i], clicks_[i + 1]));
    }

    void collectErrors(HeardTimeResult& result) const {
        int starvedPolls = 0, counted = 0;
        for (const Stretch& stretch : playingStretches()) {
            for (std::size_t i = 0; i < clicks_.size(); ++i) {
                const Click& click = clicks_[i];
                if (click.heardUs < stretch.fromUs || click.heardUs >= stretch.toUs) continue;
                if (!confirmed(i)) continue;
                ++counted;
                const auto poll = std::upper_bound(
                    s_.polls.begin(), s_.polls.end(), click.heardUs,
                    [](int64_t time, const PositionPoll& p) { return time < p.timeUs; });
                if (poll == s_.polls.begin() ||
                    click.heardUs - (poll - 1)->timeUs > kMaxPollAgeUs) {
                    ++starvedPolls;
                    continue;
                }
                const PositionPoll& before = *(poll - 1);
                // The position moves on with the clock, at the speed, between polls.
                const double position =
                    before.positionMs +
                    static_cast<double>(click.heardUs - before.timeUs) / 1000 * stretch.speed;
                const double error = position - songMs(click.number);
                const double sinceMs = static_cast<double>(click.heardUs - stretch.fromUs) / 1000;
                result.errorsMs.push_back(error);
                if (click.heardUs >= stretch.fromUs + kSettleUs)
                    result.steadyErrorsMs.push_back(error);
                if (stretch.startedBy == TransportEvent::Kind::Seek) {
                    result.afterSeekErrorsMs.push_back(error);
                    result.afterSeekSinceMs.push_back(sinceMs);
                    result.afterSeekClicks.push_back(click.number);
                }
                if (stretch.startedBy == TransportEvent::Kind::Speed) {
                    result.afterSpeedChangeErrorsMs.push_back(error);
                    result.afterSpeedChangeSinceMs.push_back(sinceMs);
                }
            }
        }
        if (starvedPolls * 10 > counted) {
            result.skipReason = "the polling thread was starved at " +
                                std::to_string(starvedPolls) + " of " + std::to_string(counted) +
                                " clicks";
        }
    }

    bool matches(int64_t sample, int64_t frame) const {
        if (sample < 0 || frame < 0 || sample >= static_cast<int64_t>(s_.recording.size()) ||
            frame >= static_cast<int64_t>(s_.track->samples.size())) {
            return false;
        }
        return std::abs(s_.recording[static_cast<std::size_t>(sample)] -
                        s_.track->samples[static_cast<std::size_t>(frame)]) <= kSampleTolerance;
    }

    // From a click at `onset` (song frame `frame`), the first sample in `step` direction where the
    // recording stops following the song (half of the next 16 samples differ).
    int64_t followUntil(int64_t onset, int64_t frame, int64_t step) const {
        for (int64_t n = 0;; n += step) {
            if (matches(onset + n, frame + n)) continue;
            int differing = 0;
            for (int64_t k = 0; k < 16; ++k) {
                if (!matches(onset + n + k * step, frame + n + k * step)) ++differing;
            }
            if (differing >= 8) return n;
        }
    }

    int64_t frameOf(const Click& click) const {
        return s_.track->clickFrames[static_cast<std::size_t>(click.number)];
    }

    std::optional<Click> lastClickBefore(int64_t timeUs) const {
        std::optional<Click> found;
        for (std::size_t i = 0; i < clicks_.size(); ++i) {
            if (clicks_[i].heardUs < timeUs && confirmed(i)) found = clicks_[i];
        }
        return found;
    }

    std::optional<Click> firstClickAfter(int64_t timeUs) const {
        for (std::size_t i = 0; i < clicks_.size(); ++i) {
            if (clicks_[i].heardUs > timeUs && confirmed(i)) return clicks_[i];
        }
        return std::nullopt;
    }

    void measureSeamsAt(HeardTimeResult& result) const {
        const double msPerFrame = 1000.0 / s_.track->sampleRate;
        std::optional<int64_t> pausedAt;
        for (const TransportEvent& event : s_.events) {
            if (event.kind == TransportEvent::Kind::Seek) {
                const auto before = lastClickBefore(event.timeUs);
                if (!before) continue;
                const int64_t end = before->onset + followUntil(before->onset, frameOf(*before), 1);
                result.oldAudioMs.push_back(
                    std::max<double>(0, static_cast<double>(heardUs(end) - event.timeUs) / 1000));
                // Back from the first click of the new audio: where it starts in the song. The
                // old audio can still be heard after the call, longer on a busy machine.
                if (const auto after = firstClickAfter(std::max(event.timeUs, heardUs(end)))) {
                    result.seekStartFrames.push_back(
                        frameOf(*after) + followUntil(after->onset, frameOf(*after), -1) + 1);
                }
            } else if (event.kind == TransportEvent::Kind::Pause) {
                const auto before = lastClickBefore(event.timeUs);
                if (before)
                    pausedAt = frameOf(*before) + followUntil(before->onset, frameOf(*before), 1);
            } else if (event.kind == TransportEvent::Kind::Resume && pausedAt) {
                const auto after = firstClickAfter(event.timeUs);
                if (!after) continue;
                // followUntil gives the first differing sample going back; audio starts after it.
                const int64_t resumedAt =
                    frameOf(*after) + followUntil(after->onset, frameOf(*after), -1) + 1;
                result.heardTwiceMs =
                    std::max<double>(0, static_cast<double>(*pausedAt - resumedAt) * msPerFrame);
                result.skippedMs =
                    std::max<double>(0, static_cast<double>(resumedAt - *pausedAt) * msPerFrame);
            }
        }
    }

    const HeardTimeSession& s_;
    bool stretched_ = false;  // played below speed 1 at some point
    std::vector<Click> clicks_;
};

}  // namespace

HeardTimeResult analyseHeardTime(const HeardTimeSession& session) {
    return Analysis(session).run();
}
