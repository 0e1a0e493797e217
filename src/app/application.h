#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace core {
class AudioPlayer;
}
class AppDialogs;

// What start-up needs from outside, so a test can make it fail.
struct StartupParts {
    std::function<std::unique_ptr<core::AudioPlayer>()> makePlayer;
    std::function<std::unique_ptr<AppDialogs>()> makeDialogs;
    // Shows a failure that happened while the windows were created.
    std::function<void(const QString& message)> reportStartupFailure;
    // Files given on the command line, opened once the window shows, as the system's bytes.
    std::vector<std::string> files;
    // Where the window's place is kept between runs; empty for the desktop's usual place.
    QString settingsFile;
};

// Sets up fonts and style for a QApplication that exists already.
void prepareApplication();

// Creates the main window and the hidden help window, runs the message loop and returns the
// exit code; 1 without showing a window when the windows cannot be created.
int runTunemark(const StartupParts& parts);
