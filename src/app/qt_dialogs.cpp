#include "app/qt_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <cstdio>

#include "app/settings.h"

namespace {

const QString kApplicationTitle = QStringLiteral("Tunemark");

QFileDialog* createFileDialog(QFileDialog::AcceptMode mode, QWidget* window) {
    // Over the main window, which also deletes it.
    auto* dialog = new QFileDialog(window);
    dialog->setAcceptMode(mode);
    // The widget-based dialog, so the file-type list matches names without regard to case
    // and behaves the same on every desktop.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setOption(QFileDialog::ReadOnly, false);
    dialog->setFilter(QDir::AllEntries | QDir::AllDirs | QDir::NoDotAndDotDot);
    dialog->setSizeGripEnabled(true);
    return dialog;
}

}  // namespace

QStringList nameFiltersFromPairs(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList captions;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString caption = parts[i];
        // A caption whose brackets do not name the pattern gets the pattern appended, so the
        // dialog filters by it.
        if (!caption.contains(QLatin1Char('(') + parts[i + 1] + QLatin1Char(')'))) {
            caption += QLatin1String(" (") + parts[i + 1] + QLatin1Char(')');
        }
        captions << caption;
    }
    return captions;
}

QtDialogs::QtDialogs(const QString& settingsFile) : settings_(openSettings(settingsFile)) {
    lastFilterIndex_ = settings_->value(setting::kOpenFilterEntry, 1).toInt();
}

QtDialogs::~QtDialogs() {
    delete openDialog_;
    delete saveDialog_;
}

// The file dialogs are made at their first use: making them costs more than the rest of the
// start-up. Once made they stay, so they keep their folder, file name and file-type entry.
QFileDialog* QtDialogs::openDialog() {
    if (openDialog_ == nullptr) {
        openDialog_ = createFileDialog(QFileDialog::AcceptOpen, window_);
        openDialog_->setFileMode(QFileDialog::ExistingFiles);
        const QString folder = settings_->value(setting::kOpenFolder).toString();
        if (!folder.isEmpty()) openDialog_->setDirectory(folder);
    }
    return openDialog_;
}

QFileDialog* QtDialogs::saveDialog() {
    if (saveDialog_ == nullptr) {
        saveDialog_ = createFileDialog(QFileDialog::AcceptSave, window_);
        saveDialog_->setFileMode(QFileDialog::AnyFile);
        saveDialog_->setOption(QFileDialog::DontConfirmOverwrite, true);
    }
    return saveDialog_;
}

void QtDialogs::setParentWindow(QWidget* window) {
    window_ = window;
}

std::optional<OpenChoice> QtDialogs::openFiles(const QString& filter) {
    const QStringList filters = nameFiltersFromPairs(filter);
    QFileDialog* dialog = openDialog();
    dialog->setNameFilters(filters);
    const int index = std::clamp(lastFilterIndex_, 1, int(filters.size()));
    if (!filters.isEmpty()) dialog->selectNameFilter(filters[index - 1]);
    dialog->setWindowModality(Qt::ApplicationModal);
    if (dialog->exec() != QDialog::Accepted) return std::nullopt;
    OpenChoice choice;
    choice.files = dialog->selectedFiles();
    choice.filterIndex = int(filters.indexOf(dialog->selectedNameFilter())) + 1;
    if (choice.filterIndex < 1) choice.filterIndex = 1;
    lastFilterIndex_ = choice.filterIndex;
    settings_->setValue(setting::kOpenFilterEntry, lastFilterIndex_);
    settings_->setValue(setting::kOpenFolder, dialog->directory().absolutePath());
    if (choice.files.isEmpty()) return std::nullopt;
    return choice;
}

std::optional<QString> QtDialogs::saveFile(const QString& folder, const QString& fileName) {
    QFileDialog* dialog = saveDialog();
    // With no song loaded, the folder of the last save, also from an earlier run.
    const QString start =
        folder.isEmpty() ? settings_->value(setting::kSaveFolder).toString() : folder;
    if (!start.isEmpty()) dialog->setDirectory(start);
    dialog->selectFile(fileName);
    dialog->setWindowModality(Qt::ApplicationModal);
    if (dialog->exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog->selectedFiles();
    if (files.isEmpty()) return std::nullopt;
    settings_->setValue(setting::kSaveFolder, QFileInfo(files.first()).absolutePath());
    return files.first();
}

void QtDialogs::showMessage(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, kApplicationTitle, text, QMessageBox::Ok, window_);
    box.exec();
}

void QtDialogs::showErrorDialog(const QString& text) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Yes,
                    window_);
    box.exec();
}

void QtDialogs::showErrorBox(const QString& text) {
    // Also for a terminal it was started from, where a box may go unseen.
    std::fprintf(stderr, "tunemark: %s\n", text.toLocal8Bit().constData());
    QMessageBox box(QMessageBox::Critical, kApplicationTitle, text, QMessageBox::Ok, window_);
    box.exec();
}
