/*
 * Runs one calibration as a small state machine around a player and a timer. startRun() writes the
 * click track to a temporary file, loads it and starts both; while running_ is set, each Space
 * press adds the player's position to presses_. The timer calls watchRun(), which hands over to
 * finishRun() at the track's end, where the presses become result_ and decide which buttons work.
 * Steps that may throw go through guard(), so an error ends the run before it is shown.
 */
#include "app/calibration/calibration_dialog.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <stdexcept>

#include "app/error_guard.h"
#include "core/songs/audio_player.h"

namespace {

// Often enough to end the run soon after the last click; presses are read when they happen.
constexpr int kWatchIntervalMs = 50;

QPushButton* makeButton(const QString& name, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Space is the user's answer to a click, never a press of the focused button.
    button->setFocusPolicy(Qt::NoFocus);
    // Buttons in a dialog are auto-default unless told otherwise; without this, Enter could go to
    // a button other than the one set as default.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

CalibrationDialog::CalibrationDialog(PlayerFactory makePlayer, AppDialogs& dialogs,
                                     int32_t currentMs, QWidget* parent)
    : QDialog(parent),
      makePlayer_(std::move(makePlayer)),
      dialogs_(dialogs),
      track_(core::generateClickTrack()),
      chosenMs_(currentMs) {
    setObjectName(QStringLiteral("CalibrationDialog"));
    setWindowTitle(tr("校准反应时间"));
    setModal(true);
    setFocusPolicy(Qt::StrongFocus);

    instructions =
        new QLabel(tr("单击“开始”后将播放 %1 声咔哒声。请在每次听到咔哒声时按一下空格键，"
                      "就像为歌词打时间标签时那样。")
                       .arg(track_.clickTimesMs.size()),
                   this);
    instructions->setObjectName(QStringLiteral("instructions"));
    instructions->setWordWrap(true);
    status = new QLabel(tr("当前反应时间：%1 毫秒").arg(currentMs), this);
    status->setObjectName(QStringLiteral("status"));
    status->setWordWrap(true);
    // Room for three lines from the start, so that most changes of the status text leave the
    // window's size alone.
    status->setMinimumHeight(status->fontMetrics().lineSpacing() * 3);

    runButton = makeButton(QStringLiteral("runButton"), tr("开始"), this);
    resetButton = makeButton(QStringLiteral("resetButton"), tr("归零"), this);
    keepButton = makeButton(QStringLiteral("keepButton"), tr("保留"), this);
    cancelButton = makeButton(QStringLiteral("cancelButton"), tr("取消"), this);
    keepButton->setEnabled(false);
    // Enter starts, and once a time is measured keeps it: the buttons take no focus, so that
    // Space never presses one.
    runButton->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(runButton);
    buttons->addWidget(resetButton);
    buttons->addStretch();
    buttons->addWidget(keepButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(instructions);
    layout->addWidget(status);
    layout->addLayout(buttons);
    setMinimumWidth(420);

    watch_ = new QTimer(this);
    watch_->setInterval(kWatchIntervalMs);
    connect(watch_, &QTimer::timeout, this, [this] { guard([this] { watchRun(); }); });
    connect(runButton, &QPushButton::clicked, this, [this] { guard([this] { startRun(); }); });
    connect(resetButton, &QPushButton::clicked, this, [this] {
        chosenMs_ = 0;
        stopPlayer();
        accept();
    });
    connect(keepButton, &QPushButton::clicked, this, [this] {
        // result_ is dereferenced unchecked: this button is enabled only by showResult() when
        // there is a result, and startRun() disables it when it clears the result.
        chosenMs_ = core::appliedReactionTime(result_->medianMs);
        accept();
    });
    connect(cancelButton, &QPushButton::clicked, this, &CalibrationDialog::reject);
}

CalibrationDialog::~CalibrationDialog() {
    // The player must not go on playing into a file that is about to be removed.
    try {
        // Members are destroyed in reverse order, so folder_ goes, with the file in it, before
        // player_ does. The stop therefore has to come here, and an error must not leave a
        // destructor.
        stopPlayer();
    } catch (const std::exception&) {
    }
}

// Wraps a step for runGuarded(): the catch puts the dialog back to a state where a run can be
// started, then rethrows so that the error still reaches the box.
void CalibrationDialog::guard(const std::function<void()>& step) {
    runGuarded(dialogs_, [&] {
        try {
            step();
        } catch (...) {
            // A failed run ends: no presses against a track that is not heard.
            running_ = false;
            watch_->stop();
            runButton->setEnabled(true);
            throw;
        }
    });
}

void CalibrationDialog::startRun() {
    if (running_) return;
    if (trackPath_.isEmpty()) {
        if (!folder_.isValid()) throw std::runtime_error(folder_.errorString().toStdString());
        const QString path = folder_.filePath(QStringLiteral("clicks.wav"));
        QFile file(path);
        const auto size = static_cast<qint64>(track_.wavBytes.size());
        // A short write counts as a failure, and flush() brings out errors on bytes still
        // buffered.
        if (!file.open(QIODevice::WriteOnly) || file.write(track_.wavBytes.data(), size) != size ||
            !file.flush())
            throw std::runtime_error(file.errorString().toStdString());
        // Set only after a complete write, so a failed attempt is repeated at the next start,
        // while later runs reuse the file.
        trackPath_ = path;
    }
    // The engine is asked for a player at the first run only; if that throws, player_ stays null
    // and the next start tries again.
    if (!player_) player_ = makePlayer_();
    player_->load(QDir::toNativeSeparators(trackPath_).toStdString());
    presses_.clear();
    result_.reset();
    keepButton->setEnabled(false);
    runButton->setEnabled(false);
    sawPlaying_ = false;
    running_ = true;
    showStatus(tr("请在每次听到咔哒声时按空格键……"));
    // Key presses go to the widget with focus, so the dialog takes it itself before the first
    // click sounds.
    setFocus();
    player_->start();
    watch_->start();
}

void CalibrationDialog::watchRun() {
    if (!running_) return;
    const core::PlayState state = player_->playState();
    if (state == core::PlayState::Playing) sawPlaying_ = true;
    // Stopped ends the run only after Playing was seen once; before that it may just mean that
    // playback has not begun. Reaching the track's length ends the run whatever the state says.
    const bool stopped = state == core::PlayState::Ended || state == core::PlayState::NoClip ||
                         (sawPlaying_ && state == core::PlayState::Stopped);
    if (stopped || player_->position() >= track_.lengthMs) finishRun();
}

void CalibrationDialog::finishRun() {
    // Cleared before measuring, so no further press is added to the list being judged.
    running_ = false;
    watch_->stop();
    runButton->setText(tr("再测一次"));
    runButton->setEnabled(true);
    result_ = core::measureReactionTime(track_.clickTimesMs, presses_);
    // Shown before the player is stopped: an error from stopping then does not cost the user the
    // result.
    showResult();
    stopPlayer();
}

void CalibrationDialog::showResult() {
    // Enter follows the outcome: it runs again when there is no result, and keeps the time when
    // there is one.
    runButton->setDefault(!result_);
    keepButton->setDefault(result_.has_value());
    if (!result_) {
        keepButton->setEnabled(false);
        showStatus(tr("靠近咔哒声的按键太少（共按了 %1 次，至少需要 %2 次），请再测一次。")
                       .arg(presses_.size())
                       .arg(core::kMinimumKeptPresses));
        return;
    }
    keepButton->setEnabled(true);
    QString text = tr("反应时间：%1 毫秒（中位绝对偏差 %2 毫秒，有效按键 %3 次）")
                       .arg(result_->medianMs)
                       .arg(result_->spreadMs)
                       .arg(result_->keptPresses);
    text += QLatin1Char('\n');
    // A negative median means the presses came before the clicks, so the text names no number of
    // milliseconds to shift by.
    if (result_->medianMs < 0) {
        text += tr("您比咔哒声按得早；保留后时间标签不提前。");
    } else {
        text += tr("保留这个值吗？以后打上的时间标签都将提前 %1 毫秒。")
                    .arg(core::appliedReactionTime(result_->medianMs));
    }
    showStatus(text);
}

void CalibrationDialog::showStatus(const QString& text) {
    status->setText(text);
    // A top-level window does not grow by itself for a wrapped label's height: a longer text
    // (a result, a translation) would be cut off at the bottom.
    const int needed = status->heightForWidth(status->contentsRect().width());
    // The minimum only grows: a text needing 80 pixels raises a minimum of 60 to 80, and a later
    // one needing 40 leaves it there, so the window does not jump between messages.
    if (needed > status->minimumHeight()) status->setMinimumHeight(needed);
    // Makes the layout take in the new minimum now; the height asked for next would otherwise rest
    // on the old one.
    layout()->activate();
    const int windowNeeds = heightForWidth(width());
    if (windowNeeds > height()) resize(width(), windowNeeds);
}

void CalibrationDialog::stopPlayer() {
    if (player_) player_->stop();
}

// Cancel and Escape both end here. The run is over before the player is stopped, and since guard()
// keeps an error from stopping inside, the dialog closes regardless. chosenMs_ is left untouched.
void CalibrationDialog::reject() {
    running_ = false;
    watch_->stop();
    guard([this] { stopPlayer(); });
    QDialog::reject();
}

// Space is consumed even when no run is on; other keys go to QDialog, which handles Enter and
// Escape.
void CalibrationDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Space) {
        QDialog::keyPressEvent(event);
        return;
    }
    // A held key repeats; only the press itself answers a click.
    if (running_ && !event->isAutoRepeat())
        guard([this] { presses_.push_back(player_->position()); });
    event->accept();
}
