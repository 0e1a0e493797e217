#pragma once

#include <QFont>

// The window layout names its fonts the way its users know them; map those names to the
// families installed on a Linux desktop without touching the system's font configuration.
void registerFontSubstitutions();

// A font of the layout: family and height in pixels.
QFont layoutFont(const QString& family, int pixelHeight, bool bold = false, bool italic = false);

inline const QString kSongTi = QStringLiteral("宋体");
inline const QString kKaiTi = QStringLiteral("楷体_GB2312");
inline const QString kLiShu = QStringLiteral("隶书");
inline const QString kMsSansSerif = QStringLiteral("MS Sans Serif");
