#include "app/error_guard.h"

#include <QString>
#include <exception>

#include "app/app_dialogs.h"
#include "app/error_text.h"

void runGuarded(AppDialogs& dialogs, const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        dialogs.showErrorBox(QString::fromStdString(errorBoxText(error.what())));
    }
}
