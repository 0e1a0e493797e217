// The waveform strip's view: zoom from the whole song to 2 s, pixels and song time, following
// the play cursor a page at a time, and where a dragged tag lands.
#include <gtest/gtest.h>

#include <cmath>

#include "core/waveform/waveform_view.h"
#include "session_rig.h"
#include "support/fake_peak_reader.h"

using namespace core;

namespace {

constexpr double kSongMs = 240000;
constexpr int kWidth = 787;

WaveformView viewOf(double lengthMs = kSongMs, int width = kWidth) {
    WaveformView view;
    view.setWidth(width);
    view.setSong(lengthMs);
    return view;
}

// Zoomed in by `notches` around the left edge, then scrolled to show `startMs` first.
WaveformView zoomedTo(double notches, double startMs) {
    WaveformView view = viewOf();
    view.zoom(notches, 0, 0);
    view.scroll((startMs - view.startMs()) / view.msPerPixel(), 0);
    return view;
}

TEST(WaveformView, ShowsTheWholeSongAndZoomsToTwoSecondsAtMost) {
    WaveformView view = viewOf();
    EXPECT_TRUE(view.showsWholeSong());
    EXPECT_DOUBLE_EQ(view.spanMs(), kSongMs);
    view.zoom(1, 0, 0);
    EXPECT_DOUBLE_EQ(view.spanMs(), kSongMs / WaveformView::kZoomStep);
    view.zoom(200, kWidth / 2.0, 0);
    EXPECT_DOUBLE_EQ(view.spanMs(), WaveformView::kClosestSpanMs);
    EXPECT_TRUE(view.closestZoom());
    view.zoom(-200, kWidth / 2.0, 0);
    EXPECT_DOUBLE_EQ(view.spanMs(), kSongMs);
    EXPECT_DOUBLE_EQ(view.startMs(), 0);
}

TEST(WaveformView, ZoomKeepsTheTimeUnderTheMouse) {
    WaveformView view = viewOf();
    const double anchorX = 300;
    const double anchorMs = view.msAt(anchorX);
    for (int step = 0; step < 8; ++step) {
        view.zoom(1, anchorX, 0);
        EXPECT_NEAR(view.msAt(anchorX), anchorMs, 1e-6) << "after " << step + 1 << " notches";
    }
    // Near the song's end the view stops at the end rather than showing past it.
    view.zoom(3, kWidth - 1, 0);
    view.scroll(1e9, 0);
    EXPECT_DOUBLE_EQ(view.startMs() + view.spanMs(), kSongMs);
    view.scroll(-1e9, 0);
    EXPECT_DOUBLE_EQ(view.startMs(), 0);
}

TEST(WaveformView, ASongShorterThanTwoSecondsFillsTheStripAtTwoSeconds) {
    WaveformView view = viewOf(1500);
    EXPECT_DOUBLE_EQ(view.spanMs(), WaveformView::kClosestSpanMs);
    view.zoom(5, 100, 0);
    EXPECT_DOUBLE_EQ(view.spanMs(), WaveformView::kClosestSpanMs);
    EXPECT_DOUBLE_EQ(view.startMs(), 0);
}

struct RoundTripCase {
    const char* name;
    double notches;
    double startMs;
};

class WaveformViewRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(WaveformViewRoundTrip, PixelsAndTimesMapBothWays) {
    const WaveformView view = zoomedTo(GetParam().notches, GetParam().startMs);
    for (const double x : {0.0, 0.5, 1.0, 123.25, 400.0, kWidth - 1.0}) {
        EXPECT_NEAR(view.xOf(view.msAt(x)), x, 1e-6) << "x " << x;
    }
    EXPECT_NEAR(view.msAt(0), view.startMs(), 1e-9);
    EXPECT_NEAR(view.msAt(kWidth), view.startMs() + view.spanMs(), 1e-6);
    for (const double ms : {view.startMs(), view.startMs() + 1, view.startMs() + 777.7}) {
        EXPECT_NEAR(view.msAt(view.xOf(ms)), ms, 1e-6) << "ms " << ms;
    }
}

INSTANTIATE_TEST_SUITE_P(Zooms, WaveformViewRoundTrip,
                         testing::Values(RoundTripCase{"whole_song", 0, 0},
                                         RoundTripCase{"a_minute", 6.4, 61234.5},
                                         RoundTripCase{"two_seconds", 40, 100001.3}),
                         caseName<RoundTripCase>);

TEST(WaveformView, FollowsTheCursorAPageAtATimeUnlessTheUserScrolledLately) {
    WaveformView view = zoomedTo(15, 0);  // about 8.5 s across, set by the user at 0 ms
    const double span = view.spanMs();
    ASSERT_LT(span, 10000);
    // The user's zoom holds the view for 3 s.
    EXPECT_FALSE(view.follow(span * 0.96, 2999));
    // Within the page: nothing moves.
    EXPECT_FALSE(view.follow(span * 0.5, 5000));
    EXPECT_DOUBLE_EQ(view.startMs(), 0);
    // At the page's right part the page turns, the cursor near its left edge.
    EXPECT_TRUE(view.follow(span * 0.96, 5000));
    EXPECT_NEAR(view.startMs(), span * 0.96 - span * WaveformView::kPageStartAt, 1e-6);
    // A seek far ahead brings the view to it.
    EXPECT_TRUE(view.follow(100000, 5000));
    EXPECT_NEAR(view.xOf(100000), kWidth * WaveformView::kPageStartAt, 1e-6);

    // The user scrolled at 10 s on the test clock: for 3 s the view stays theirs.
    view.scroll(-300, 10000);
    const double scrolledStart = view.startMs();
    EXPECT_FALSE(view.follow(150000, 10000));
    EXPECT_FALSE(view.follow(150000, 12999));
    EXPECT_DOUBLE_EQ(view.startMs(), scrolledStart);
    EXPECT_TRUE(view.follow(150000, 13000));
    // A zoom holds it the same way.
    view.zoom(1, 10, 20000);
    EXPECT_FALSE(view.follow(5000, 22999));
    EXPECT_TRUE(view.follow(5000, 23000));
}

TEST(WaveformView, TheWholeSongNeverScrolls) {
    WaveformView view = viewOf();
    EXPECT_FALSE(view.follow(kSongMs - 1, 0));
    EXPECT_DOUBLE_EQ(view.startMs(), 0);
}

struct SnapCase {
    const char* name;
    double ms;
    TagPrecision precision;
    int32_t expected;
};

class DraggedTag : public testing::TestWithParam<SnapCase> {};

TEST_P(DraggedTag, SnapsToThePrecisionsStep) {
    EXPECT_EQ(snappedTagMs(GetParam().ms, GetParam().precision), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, DraggedTag,
    testing::Values(SnapCase{"hundredths_down", 12344.9, TagPrecision::Hundredths, 12340},
                    SnapCase{"hundredths_half_up", 12345, TagPrecision::Hundredths, 12350},
                    SnapCase{"milliseconds", 12344.6, TagPrecision::Milliseconds, 12345},
                    SnapCase{"milliseconds_down", 12344.4, TagPrecision::Milliseconds, 12344},
                    SnapCase{"never_below_zero", -40, TagPrecision::Hundredths, 0}),
    caseName<SnapCase>);

// A click (one sample at full scale in silence) shows at its own place: every pixel that draws
// it lies within one peak column of where its time falls, at every zoom from the whole song to
// 2 s, wherever the view starts.
TEST(WaveformView, AClickShowsWithinOnePeakColumnAtEveryZoom) {
    constexpr int kRate = 44100;
    constexpr int64_t kFrames = int64_t(kSongMs) * kRate / 1000;
    constexpr int kFramesPerColumn = 256;
    for (const int64_t clickFrame : {int64_t(1234567), int64_t(4410000) + 129, kFrames - 300}) {
        const auto peaks = peaksOf(kRate, kFrames, kFramesPerColumn, [&](int64_t frame) {
            return frame == clickFrame ? 1.0f : 0.0f;
        });
        const double clickMs = 1000.0 * double(clickFrame) / kRate;
        WaveformView view = viewOf();
        int zooms = 0;
        for (bool closest = false; !closest; ++zooms) {
            closest = view.closestZoom();
            // The click in the middle, and a third of a pixel off, so pixels and columns do not
            // line up.
            view.scroll(view.xOf(clickMs) - kWidth / 2.0 + 0.37, 0);
            const double clickX = view.xOf(clickMs);
            const double tolerance = std::max(1.0, peaks->msPerColumn() / view.msPerPixel()) + 1;
            int shown = 0;
            for (int x = 0; x < kWidth; ++x) {
                if (view.peakAt(*peaks, x).high < 0.5f) continue;
                ++shown;
                EXPECT_LE(std::abs(x + 0.5 - clickX), tolerance)
                    << "pixel " << x << " at a span of " << view.spanMs() << " ms";
            }
            EXPECT_GT(shown, 0) << "at a span of " << view.spanMs() << " ms";
            view.zoom(1, kWidth / 2.0, 0);
        }
        EXPECT_GT(zooms, 10);
    }
}

}  // namespace
