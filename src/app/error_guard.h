#pragma once

#include <functional>

class AppDialogs;

// Runs one event's handler; whatever error it lets through ends up in the application's
// error box and the application goes on. Handlers calling each other do not catch, so an
// error ends every handler on the way up to this one.
void runGuarded(AppDialogs& dialogs, const std::function<void()>& handler);
