#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>

// Calls `answer` with the modal dialog of type T once it is shown; a dialog that `answer` left
// open (after a failed check) is cancelled, so the test goes on.
template <typename T>
void whenShown(const std::function<void(T*)>& answer) {
    QTimer::singleShot(0, qApp, [answer] {
        QTRY_VERIFY(qobject_cast<T*>(QApplication::activeModalWidget()) != nullptr);
        QPointer<T> dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        answer(dialog);
        if (dialog && dialog->isVisible()) static_cast<QDialog*>(dialog.data())->reject();
    });
}
