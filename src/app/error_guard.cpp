#include "app/error_guard.h"

#include <QCoreApplication>
#include <QString>
#include <QThread>
#include <exception>
#include <utility>
#include <vector>

#include "app/app_dialogs.h"
#include "core/error_text.h"

using namespace core;

namespace {

// One running guarded handler. GUI thread only.
struct GuardFrame {
    int loopLevel;                   // the event loop that delivered its event
    std::exception_ptr nestedError;  // what an event it raised let through
};

std::vector<GuardFrame*>& runningGuards() {
    static std::vector<GuardFrame*> frames;
    return frames;
}

int currentLoopLevel() {
    return QThread::currentThread()->loopLevel();
}

// The core's own messages in the interface's language; the file system's English messages
// ("File not found") stay as they are in both.
[[maybe_unused]] const char* const kCoreMessages[] = {
    QT_TRANSLATE_NOOP("CoreMessage", "文件太大（超过100 MB），不能打开!"),
};

QString errorBoxTextOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        const QString text = QCoreApplication::translate("CoreMessage", caught.what());
        return QString::fromStdString(errorBoxText(text.toStdString()));
    }
    return {};
}

// Runs `handler` as its own guard frame; the error it or an event it raised let through.
std::exception_ptr runInFrame(const std::function<void()>& handler) {
    std::vector<GuardFrame*>& frames = runningGuards();
    GuardFrame frame{currentLoopLevel(), nullptr};
    frames.push_back(&frame);
    std::exception_ptr error;
    try {
        handler();
    } catch (const std::exception&) {
        error = std::current_exception();
    }
    frames.pop_back();
    // An error of a nested event that the handler did not pass on is not lost either.
    return error != nullptr ? error : frame.nestedError;
}

}  // namespace

void runGuarded(AppDialogs& dialogs, const std::function<void()>& handler) {
    std::vector<GuardFrame*>& frames = runningGuards();
    GuardFrame* outer = frames.empty() ? nullptr : frames.back();
    // Raised by the outer handler itself, not delivered by a modal window's own loop.
    const bool nested = outer != nullptr && outer->loopLevel == currentLoopLevel();
    const std::exception_ptr error = runInFrame(handler);
    if (error == nullptr) return;

    if (nested) {
        if (outer->nestedError == nullptr) outer->nestedError = error;
        return;
    }
    dialogs.showErrorBox(errorBoxTextOf(error));
}

QString runCollectingError(const std::function<void()>& handler) {
    const std::exception_ptr error = runInFrame(handler);
    return error != nullptr ? errorBoxTextOf(error) : QString();
}

void throwNestedError() {
    std::vector<GuardFrame*>& frames = runningGuards();
    if (frames.empty() || frames.back()->nestedError == nullptr) return;
    std::rethrow_exception(std::exchange(frames.back()->nestedError, nullptr));
}
