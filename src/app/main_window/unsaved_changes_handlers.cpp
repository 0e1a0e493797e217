// Nothing unsaved is lost: the question before the lyrics are closed or replaced, the end of the
// desktop's session, and the offer of what a crashed run left.
#include <QCloseEvent>

#include "app/app_dialogs.h"
#include "app/error_guard.h"
#include "app/main_window/main_window.h"
#include "app/recovery_keeper.h"

// The save the Save button and the question's Save share: to the chosen song's folder.
bool TForm1::saveWithDialog() {
    const auto target = dialogs_.saveFile(QString::fromStdString(session_.proposedLyricsFolder()),
                                          QString::fromStdString(session_.proposedLyricsName()));
    if (!target) return false;
    session_.save(target->toStdString());
    return true;
}

bool TForm1::settleUnsavedChanges() {
    if (!session_.hasUnsavedChanges()) return true;
    switch (dialogs_.askSaveChanges()) {
        case UnsavedChoice::Save:
            // A failed save shows its error box and keeps the lyrics open.
            runGuarded(dialogs_, [this] {
                const ShowAfter show{*this};
                saveWithDialog();
            });
            return !session_.hasUnsavedChanges();
        case UnsavedChoice::Discard:
            return true;
        case UnsavedChoice::Cancel:
            break;
    }
    return false;
}

void TForm1::closeEvent(QCloseEvent* event) {
    // At the end of the desktop's session the user may have answered already.
    const bool answered = discardedRevision_ == session_.document().revision();
    if (!answered && !settleUnsavedChanges()) {
        event->ignore();
        return;
    }
    recovery_->finish();
    QMainWindow::closeEvent(event);
}

bool TForm1::prepareForSessionEnd(bool mayAsk) {
    if (!session_.hasUnsavedChanges()) return true;
    if (!mayAsk) {
        recovery_->writeNow();
        return true;
    }
    if (!settleUnsavedChanges()) return false;
    // Discarded: the window closes without asking again, and leaves no recovery file.
    if (session_.hasUnsavedChanges()) discardedRevision_ = session_.document().revision();
    return true;
}

void TForm1::offerRecovery() {
    runGuarded(dialogs_, [this] {
        const ShowAfter show{*this};
        recovery_->offerLeftRecoveries(dialogs_);
    });
}
