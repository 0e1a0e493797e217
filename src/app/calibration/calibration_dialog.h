#pragma once

#include <QDialog>
#include <QTemporaryDir>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/timing/click_track.h"
#include "core/timing/reaction_time.h"

class AppDialogs;
class QLabel;
class QPushButton;
class QTimer;
namespace core {
class AudioPlayer;
}

// Measures how late the user presses after hearing a beat: plays a click track and takes the
// player's position at each Space press, so the presses are compared in the song time that was
// heard. Accepted by Keep (the measured time, never below 0) or Reset (0); what the modal
// loop's events let through shows in the application's error box, through `dialogs`.
class CalibrationDialog : public QDialog {
    Q_OBJECT
public:
    using PlayerFactory = std::function<std::unique_ptr<core::AudioPlayer>()>;

    CalibrationDialog(PlayerFactory makePlayer, AppDialogs& dialogs, int32_t currentMs,
                      QWidget* parent = nullptr);
    ~CalibrationDialog() override;

    // What the user chose; meaningful once the dialog was accepted.
    int32_t chosenReactionTime() const { return chosenMs_; }
    bool isRunning() const { return running_; }
    const std::vector<int32_t>& clickTimes() const { return track_.clickTimesMs; }

    QLabel* instructions;
    QLabel* status;
    QPushButton* runButton;
    QPushButton* resetButton;
    QPushButton* keepButton;
    QPushButton* cancelButton;

public slots:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void startRun();
    void watchRun();
    void finishRun();
    void stopPlayer();
    void showResult();
    void showStatus(const QString& text);
    void guard(const std::function<void()>& step);

    PlayerFactory makePlayer_;
    AppDialogs& dialogs_;
    std::unique_ptr<core::AudioPlayer> player_;
    core::ClickTrack track_;
    QTemporaryDir folder_;
    QString trackPath_;  // written at the first run
    QTimer* watch_;
    bool running_ = false;
    bool sawPlaying_ = false;
    std::vector<int32_t> presses_;
    std::optional<core::ReactionTime> result_;
    int32_t chosenMs_ = 0;
};
