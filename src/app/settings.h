#pragma once

#include <QSettings>
#include <memory>

#include "core/timing/time_text.h"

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
inline const QString kTagPrecision = QStringLiteral("timing/tagPrecision");  // "0.01" or "0.001"
inline const QString kStripShown = QStringLiteral("waveformStrip/shown");
inline const QString kStripHeight = QStringLiteral("waveformStrip/height");
}  // namespace setting

// The waveform strip's height until the user sets one.
inline constexpr int kDefaultStripHeight = 90;

// The kept tag precision; hundredths unless "0.001" is kept.
core::TagPrecision keptTagPrecision(const QSettings& settings);
void keepTagPrecision(QSettings& settings, core::TagPrecision precision);
