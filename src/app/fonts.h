#pragma once

#include <QFont>
#include <QSet>
#include <QStringList>

// The window layout names its fonts the way its users know them; map those names to the
// families installed on a Linux desktop without touching the system's font configuration.
void registerFontSubstitutions();

// Where the desktop names no font of its own (the default is a generic family such as "Sans
// Serif"), the application's default becomes the main window's font.
void useWindowFontWhereDefaultIsGeneric();

// A font of the layout: family and height in pixels. The layout's family is drawn in the
// installed families it resolves to (once per run), so Qt never searches for a family that
// fontconfig does not know.
QFont layoutFont(const QString& family, int pixelHeight, bool bold = false, bool italic = false);

// The families a layout family is drawn in, from its candidates best first: the installed
// ones up to the first that has Chinese, so a Latin face keeps a Chinese face behind it for
// the characters it lacks. Empty when none is installed.
QStringList drawnFamilies(const QStringList& candidates, const QSet<QString>& installed,
                          const QSet<QString>& withChinese);

inline const QString kSongTi = QStringLiteral("宋体");
inline const QString kKaiTi = QStringLiteral("楷体_GB2312");
inline const QString kLiShu = QStringLiteral("隶书");
inline const QString kMsSansSerif = QStringLiteral("MS Sans Serif");
// The main window's font: MS Sans Serif at 11 pixels.
inline constexpr int kWindowFontPixels = 11;
