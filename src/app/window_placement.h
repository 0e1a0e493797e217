#pragma once

#include <QByteArray>

class QWidget;

// Puts `window` where a saved geometry (QWidget::saveGeometry) says, within the screens it can
// be shown on: a saved size larger than the screen is cut to the screen's free area (a saved
// 60,000 x 60,000 window would take gigabytes of memory to paint), and a window that would be
// off every screen is moved onto the nearest one.
void restoreWindowPlacement(QWidget* window, const QByteArray& saved);
