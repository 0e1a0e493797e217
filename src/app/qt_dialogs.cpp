#include "app/qt_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace {

const QString kApplicationTitle = QStringLiteral("Tunemark");

QFileDialog* createFileDialog(QFileDialog::AcceptMode mode) {
    auto* dialog = new QFileDialog();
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

QtDialogs::QtDialogs()
    : openDialog_(createFileDialog(QFileDialog::AcceptOpen)),
      saveDialog_(createFileDialog(QFileDialog::AcceptSave)) {
    openDialog_->setFileMode(QFileDialog::ExistingFiles);
    saveDialog_->setFileMode(QFileDialog::AnyFile);
    saveDialog_->setOption(QFileDialog::DontConfirmOverwrite, true);
}

QtDialogs::~QtDialogs() {
    delete openDialog_;
    delete saveDialog_;
}

void QtDialogs::setParentWindow(QWidget* window) {
    window_ = window;
}

std::optional<OpenChoice> QtDialogs::openFiles(const QString& filter) {
    const QStringList filters = nameFiltersFromPairs(filter);
    openDialog_->setNameFilters(filters);
    const int index = std::clamp(lastFilterIndex_, 1, int(filters.size()));
    if (!filters.isEmpty()) openDialog_->selectNameFilter(filters[index - 1]);
    openDialog_->setWindowModality(Qt::ApplicationModal);
    if (openDialog_->exec() != QDialog::Accepted) return std::nullopt;
    OpenChoice choice;
    choice.files = openDialog_->selectedFiles();
    choice.filterIndex = int(filters.indexOf(openDialog_->selectedNameFilter())) + 1;
    if (choice.filterIndex < 1) choice.filterIndex = 1;
    lastFilterIndex_ = choice.filterIndex;
    if (choice.files.isEmpty()) return std::nullopt;
    return choice;
}

std::optional<QString> QtDialogs::saveFile(const QString& folder, const QString& fileName) {
    if (!folder.isEmpty()) saveDialog_->setDirectory(folder);
    saveDialog_->selectFile(fileName);
    saveDialog_->setWindowModality(Qt::ApplicationModal);
    if (saveDialog_->exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = saveDialog_->selectedFiles();
    if (files.isEmpty()) return std::nullopt;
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
    QMessageBox box(QMessageBox::Critical, kApplicationTitle, text, QMessageBox::Ok, window_);
    box.exec();
}
