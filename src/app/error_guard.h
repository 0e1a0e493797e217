#pragma once

#include <QString>
#include <functional>

class AppDialogs;

// Runs one event's handler; whatever error it lets through ends up in the application's error
// box and the application goes on. Handlers calling each other do not catch, so an error ends
// every handler on the way up to this one.
//
// An event that a handler raises itself (the program setting a control's value) runs its own
// handler nested, through Qt, which an error must not cross. Such a nested guard keeps the
// error instead, and throwNestedError() raises it again in the handler that raised the event:
// the error still ends every handler on the way up and is shown once. Events that a modal
// window's loop delivers while a handler waits for it are not nested: their errors show at once.
void runGuarded(AppDialogs& dialogs, const std::function<void()>& handler);

// Runs a part of an event's handler as runGuarded() does, but hands back the text its error
// would show in the error box (empty for none) instead of showing it, so that one box can tell
// of the errors of several parts.
QString runCollectingError(const std::function<void()>& handler);

// Call right after raising an event from inside a handler: rethrows the error that the event's
// handler let through, if any.
void throwNestedError();
