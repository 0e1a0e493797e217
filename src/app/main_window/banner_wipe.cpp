#include "app/main_window/banner_wipe.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "app/document_encoding.h"
#include "app/widgets/frame_interval.h"
#include "core/session/session.h"
#include "core/songs/audio_player.h"
#include "core/timing/sung_part.h"

namespace {

// A frame at least this often while the line moves, whatever it waits for.
constexpr int kLongestWaitMs = 1000;

}  // namespace

BannerWipe::BannerWipe(LyricBanner& banner, core::AudioPlayer& player,
                       const core::PlaybackState& state, QObject* parent)
    : QObject(parent), banner_(banner), player_(player), state_(state) {
    frames_.setObjectName(QStringLiteral("bannerFrames"));
    // Each frame sets when the next comes, to the millisecond.
    frames_.setSingleShot(true);
    frames_.setTimerType(Qt::PreciseTimer);
    connect(&frames_, &QTimer::timeout, this, [this] { showSung(true); });
}

bool BannerWipe::mapWord(const core::SungPart& sung) {
    const std::string& text = state_.bannerText;
    if (text == mappedText_ && sung.wordBegin == mappedBegin_ && sung.wordEnd == mappedEnd_)
        return false;
    // The text is bytes in the file's encoding; the banner counts decoded characters.
    const auto charsBefore = [&](uint32_t bytes) {
        const std::string_view shown(text);
        return int(decodeText(shown.substr(0, std::min<std::size_t>(bytes, shown.size())),
                              state_.bannerEncoding)
                       .size());
    };
    mappedText_ = text;
    mappedBegin_ = sung.wordBegin;
    mappedEnd_ = sung.wordEnd;
    mapped_ = {charsBefore(sung.wordBegin), charsBefore(sung.wordEnd), 0};
    return true;
}

int BannerWipe::msToNextPixel(const core::SungPart& sung) {
    double tagMs = double(sung.untilNextMs);
    if (sung.wipeMs > 0) {
        const double fractionLeft = banner_.fractionAtNextPixel() - sung.fraction;
        tagMs = std::min(tagMs, fractionLeft * double(sung.wipeMs));
    }
    const double speed = player_.speed() > 0 ? player_.speed() : 1;
    // A millisecond more, so that the edge has passed the pixel when the frame comes.
    return int(std::min(std::ceil(tagMs / speed) + 1, double(kLongestWaitMs)));
}

void BannerWipe::show() {
    showSung(false);
}

void BannerWipe::showSung(bool onFrame) {
    const std::optional<core::SungPart> sung =
        state_.bannerVisible ? core::bannerSungPart(state_.preview, player_.position())
                             : std::nullopt;
    if (!sung) {
        frames_.stop();
        banner_.setSungPart(std::nullopt);
        return;
    }
    const bool newWord = mapWord(*sung);
    const bool moving = sung->moving && state_.isPlaying && banner_.isVisible() &&
                        player_.playState() == core::PlayState::Playing;
    const int frameMs = frameIntervalMs(banner_);
    // While the frames come at the screen's rate, they move the edge; only a new word or line
    // shows before the next one.
    if (!onFrame && moving && !newWord && banner_.sungPart() && frames_.isActive() &&
        frames_.interval() <= frameMs)
        return;
    LyricBanner::SungPart part = mapped_;
    part.fraction = sung->fraction;
    banner_.setSungPart(part);
    // The next frame comes when the edge reaches its next pixel, and never sooner than the
    // screen's next frame: a slow word takes fewer frames.
    if (moving) {
        frames_.start(std::max(frameMs, msToNextPixel(*sung)));
    } else {
        frames_.stop();
    }
}
