#include "app/window_placement.h"

#include <algorithm>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

QScreen* screenFor(const QRect& frame) {
    if (QScreen* screen = QGuiApplication::screenAt(frame.center())) return screen;
    if (QScreen* screen = QGuiApplication::screenAt(frame.topLeft())) return screen;
    return QGuiApplication::primaryScreen();
}

// `frame` moved and cut so that it lies inside `area`.
QRect within(const QRect& area, QRect frame) {
    frame.setSize(frame.size().boundedTo(area.size()));
    frame.moveLeft(std::clamp(frame.left(), area.left(), area.right() - frame.width() + 1));
    frame.moveTop(std::clamp(frame.top(), area.top(), area.bottom() - frame.height() + 1));
    return frame;
}

}  // namespace

void restoreWindowPlacement(QWidget* window, const QByteArray& saved) {
    window->restoreGeometry(saved);
    const QScreen* screen = screenFor(window->geometry());
    if (screen == nullptr) return;
    const QRect area = screen->availableGeometry();
    const QRect placed = within(area, window->geometry());
    if (placed == window->geometry()) return;
    // A maximized or full-screen window keeps its state; the size it returns to is cut too.
    const Qt::WindowStates states = window->windowState();
    window->setWindowState(states & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    window->setGeometry(placed);
    window->setWindowState(states);
}
