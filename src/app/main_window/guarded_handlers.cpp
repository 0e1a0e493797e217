// Handlers run under the application's error box.
#include "app/error_guard.h"
#include "app/main_window/main_window.h"

std::function<void()> TForm1::guarded(void (TForm1::*handler)()) {
    return guarded([this, handler] { (this->*handler)(); });
}

// The command is moved into the returned closure, which holds this and so must not outlive the
// window.
std::function<void()> TForm1::guarded(std::function<void()> command) {
    return [this, command = std::move(command)] { runGuarded(dialogs_, command); };
}
