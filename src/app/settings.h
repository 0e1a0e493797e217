#pragma once

#include <QSettings>
#include <memory>

// What Tunemark keeps between runs, in the desktop's usual place
// ($XDG_CONFIG_HOME/Tunemark/Tunemark.ini), or in `file` when one is given.
//
// A settings file past kSettingsFileLimit is none of ours (QSettings would read it whole and
// write it whole on every change: a minute for 100 MB). It is left as it is, with a word on
// standard error, and the run keeps its settings in a file of its own that ends with it.
std::unique_ptr<QSettings> openSettings(const QString& file = {});

inline constexpr qint64 kSettingsFileLimit = 1024 * 1024;

// Keys of the kept values.
namespace setting {
inline const QString kWindowGeometry = QStringLiteral("window/geometry");
inline const QString kOpenFolder = QStringLiteral("openDialog/folder");
inline const QString kOpenFilterEntry = QStringLiteral("openDialog/fileTypeEntry");
inline const QString kSaveFolder = QStringLiteral("saveDialog/folder");
inline const QString kPlaybackSpeed = QStringLiteral("playback/speed");
inline const QString kReactionTimeMs = QStringLiteral("timing/reactionTimeMs");
}  // namespace setting
