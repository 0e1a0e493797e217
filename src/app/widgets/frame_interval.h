#pragma once

class QWidget;

// One frame of the screen the widget is on, in milliseconds (4 to 50): what moves smoothly
// needs no timer faster than this.
int frameIntervalMs(const QWidget& widget);
