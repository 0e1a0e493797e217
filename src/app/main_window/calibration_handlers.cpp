// The reaction-time calibration: measured in its own dialog, kept in the session and settings.
#include "app/app_dialogs.h"
#include "app/audio_engine_loader.h"
#include "app/calibration/calibration_dialog.h"
#include "app/main_window/main_window.h"
#include "app/settings.h"

void TForm1::calibrateReactionTime() {
    const ShowAfter show{*this};
    // The click track is heard alone, and the clock must not go on showing a stopped song.
    session_.stop();
    showSession();
    if (!makeCalibrationPlayer_) makeCalibrationPlayer_ = &loadInstalledAudioEngine;
    CalibrationDialog dialog(makeCalibrationPlayer_, dialogs_, session_.reactionTime(), this);
    if (dialog.exec() != QDialog::Accepted) return;
    session_.setReactionTime(dialog.chosenReactionTime());
    openSettings(settingsFile_)->setValue(setting::kReactionTimeMs, session_.reactionTime());
}
