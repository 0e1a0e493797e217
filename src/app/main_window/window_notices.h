#pragma once

#include <functional>

#include "core/session/notice.h"

class AppDialogs;

// Words the session's notices in the interface's language and shows them in the window's
// dialogs, after the window has caught up with the session.
class WindowNotices final : public core::NoticeBoard {
public:
    WindowNotices(AppDialogs& dialogs, std::function<void()> beforeShowing)
        : dialogs_(dialogs), beforeShowing_(std::move(beforeShowing)) {}

    void show(core::Notice notice) override;

private:
    AppDialogs& dialogs_;
    std::function<void()> beforeShowing_;
};
