#pragma once

#include <QPointer>
#include <memory>

#include "app/app_dialogs.h"

class QFileDialog;
class QSettings;
class QWidget;

// The real dialogs: one persistent open dialog shared by every command that opens files, so it
// keeps its folder, file name and file-type entry, and one persistent save dialog.
class QtDialogs : public AppDialogs {
public:
    // The dialogs' folders and file-type entry are kept in `settingsFile`, or in the
    // desktop's usual place when it is empty.
    explicit QtDialogs(const QString& settingsFile = {});
    ~QtDialogs() override;

    void setParentWindow(QWidget* window);

    std::optional<OpenChoice> openFiles(const QString& filter) override;
    std::optional<QString> saveFile(const QString& folder, const QString& fileName) override;
    void showMessage(const QString& text) override;
    void showErrorDialog(const QString& text) override;
    void showErrorBox(const QString& text) override;
    void showErrorListBox(const QString& text, const QStringList& errors) override;
    std::optional<int> askTagShift() override;

private:
    QFileDialog* openDialog();
    QFileDialog* saveDialog();

    QPointer<QWidget> window_;
    QPointer<QFileDialog> openDialog_;
    QPointer<QFileDialog> saveDialog_;
    std::unique_ptr<QSettings> settings_;
    int lastFilterIndex_ = 1;
};

// "caption|pattern|caption|pattern" -> the dialog's name filters: each caption followed by its
// patterns in brackets, for a dialog that hides these details.
QStringList nameFiltersFromPairs(const QString& filter);
