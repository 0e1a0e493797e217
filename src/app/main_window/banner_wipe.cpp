#include "app/main_window/banner_wipe.h"

#include <QScreen>
#include <algorithm>
#include <cmath>
#include <string_view>

#include "app/document_encoding.h"
#include "core/session/session.h"
#include "core/songs/audio_player.h"
#include "core/timing/sung_part.h"

namespace {

constexpr qreal kUsualRefreshHz = 60;

// One frame of the screen the banner is on.
int frameIntervalMs(const QWidget& widget) {
    const QScreen* screen = widget.screen();
    const qreal hz =
        screen != nullptr && screen->refreshRate() > 1 ? screen->refreshRate() : kUsualRefreshHz;
    return std::clamp(int(std::lround(1000 / hz)), 4, 50);
}

}  // namespace

BannerWipe::BannerWipe(LyricBanner& banner, core::AudioPlayer& player,
                       const core::PlaybackState& state, QObject* parent)
    : QObject(parent), banner_(banner), player_(player), state_(state) {
    frames_.setObjectName(QStringLiteral("bannerFrames"));
    frames_.setTimerType(Qt::PreciseTimer);
    connect(&frames_, &QTimer::timeout, this, [this] { showSung(true); });
}

std::optional<LyricBanner::SungPart> BannerWipe::sungNow() {
    const std::optional<core::SungPart> sung =
        core::bannerSungPart(state_.preview, player_.position());
    if (!sung) return std::nullopt;
    const std::string& text = state_.bannerText;
    if (text != mappedText_ || sung->wordBegin != mappedBegin_ || sung->wordEnd != mappedEnd_) {
        // The text is bytes in the file's encoding; the banner counts decoded characters.
        const auto charsBefore = [&](uint32_t bytes) {
            const std::string_view shown(text);
            return int(decodeText(shown.substr(0, std::min<std::size_t>(bytes, shown.size())),
                                  state_.bannerEncoding)
                           .size());
        };
        mappedText_ = text;
        mappedBegin_ = sung->wordBegin;
        mappedEnd_ = sung->wordEnd;
        mapped_ = {charsBefore(sung->wordBegin), charsBefore(sung->wordEnd), 0};
        newWord_ = true;
    }
    LyricBanner::SungPart part = mapped_;
    part.fraction = sung->fraction;
    if (!sung->moving || !state_.isPlaying || !banner_.isVisible() ||
        player_.playState() != core::PlayState::Playing) {
        frames_.stop();
    } else if (!frames_.isActive()) {
        frames_.start(frameIntervalMs(banner_));
    }
    return part;
}

void BannerWipe::show() {
    showSung(false);
}

void BannerWipe::showSung(bool onFrame) {
    const bool wasMoving = frames_.isActive();
    newWord_ = false;
    const std::optional<LyricBanner::SungPart> sung =
        state_.bannerVisible ? sungNow() : std::nullopt;
    if (!sung) frames_.stop();
    if (!onFrame && wasMoving && frames_.isActive() && banner_.sungPart() && !newWord_) return;
    banner_.setSungPart(sung);
}
