/*
 * Creates the QApplication with a message handler in place for just that time, which turns a fatal
 * message into a readable error and exit code 1.
 */
#include "app/window_system.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The handler that was in place before; other messages are passed on to it.
QtMessageHandler qtHandler = nullptr;

QByteArray describedVariable(const char* name) {
    const QByteArray value = qgetenv(name);
    if (value.isEmpty()) return QByteArray(name) + " is not set";
    return QByteArray(name) + "=" + value;
}

// Qt's platform plugin ends a start without a display with a fatal message and abort().
void endStartWithoutDisplay(QtMsgType type, const QMessageLogContext& context,
                            const QString& message) {
    if (type != QtFatalMsg) {
        if (qtHandler != nullptr) qtHandler(type, context, message);
        return;
    }
    std::fprintf(stderr,
                 "tunemark: cannot open the window: no display could be reached (%s, %s).\n"
                 "tunemark: start it from a desktop session; --help and --version need no "
                 "display.\n",
                 describedVariable("DISPLAY").constData(),
                 describedVariable("WAYLAND_DISPLAY").constData());
    std::fflush(stderr);
    // Returning would let Qt abort. _Exit() runs no exit handlers or static destructors.
    std::_Exit(1);
}

}  // namespace

std::unique_ptr<QApplication> connectToDisplay(char* programName) {
    // Qt keeps references to both for the application's lifetime.
    static int argumentCount = 1;
    // Only the pointer is stored, so programName must stay valid as long as the application.
    static char* arguments[] = {programName, nullptr};
    qtHandler = qInstallMessageHandler(endStartWithoutDisplay);
    auto application = std::make_unique<QApplication>(argumentCount, arguments);
    // Put back so that a later fatal message is not reported as a missing display.
    qInstallMessageHandler(qtHandler);
    return application;
}
