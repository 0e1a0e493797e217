/*
 * Shows a list of errors in at most one box, with none for an empty list and the plain box for a
 * single error.
 */
#include "app/error_list.h"

#include <QCoreApplication>

#include "app/app_dialogs.h"

namespace {

// Enough to see what went wrong; the box stays smaller than the screen.
constexpr qsizetype kShownErrors = 5;

}  // namespace

QString errorListText(const QStringList& errors) {
    QStringList lines = errors.mid(0, kShownErrors);
    // With 7 errors, 5 are listed and the last line counts 2 more; exactly 5 get no such line.
    if (errors.size() > kShownErrors) {
        lines << QCoreApplication::translate("ErrorList", "以及另外 %1 个。")
                     .arg(errors.size() - kShownErrors);
    }
    return lines.join(QLatin1Char('\n'));
}

void showErrorList(AppDialogs& dialogs, const QStringList& errors) {
    if (errors.isEmpty()) return;
    if (errors.size() == 1) {
        dialogs.showErrorBox(errors.first());
        return;
    }
    dialogs.showErrorListBox(errorListText(errors), errors);
}
