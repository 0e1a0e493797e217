#include "app/qt_dialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <cstdio>

#include "app/settings.h"

namespace {

const QString kApplicationTitle = QStringLiteral("Tunemark");

// The open dialog hands a typed name that names no file to the command, which reports it in
// the error box like any other missing file. Qt's dialog would disable its Open button for such
// a name and refuse it with a box of its own.
class OpenFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override {
        const QStringList files = selectedFiles();
        const bool allExist = std::all_of(files.begin(), files.end(), [](const QString& file) {
            return QFileInfo::exists(file);
        });
        if (files.isEmpty() || allExist) {
            QFileDialog::accept();  // also steps into a typed folder
            return;
        }
        QDialog::accept();
    }

protected:
    void showEvent(QShowEvent* event) override {
        // The widget-based dialog's parts, by the names Qt gives them; they exist once the
        // dialog is set not to use the platform's own.
        if (openButton_ == nullptr) {
            fileName_ = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))) {
                openButton_ = buttons->button(QDialogButtonBox::Open);
            }
            if (openButton_ != nullptr && fileName_ != nullptr) {
                openButton_->installEventFilter(this);
            }
        }
        QFileDialog::showEvent(event);
        enableOpenForAnyName();  // the name kept from the last use may name no file now
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == openButton_ && event->type() == QEvent::EnabledChange) {
            enableOpenForAnyName();
        }
        return QFileDialog::eventFilter(watched, event);
    }

private:
    // Any typed name can be opened; only an empty one cannot.
    void enableOpenForAnyName() {
        if (openButton_ != nullptr && fileName_ != nullptr && !openButton_->isEnabled() &&
            !fileName_->text().trimmed().isEmpty()) {
            openButton_->setEnabled(true);
        }
    }

    QLineEdit* fileName_ = nullptr;
    QPushButton* openButton_ = nullptr;
};

QFileDialog* createFileDialog(QFileDialog::AcceptMode mode, QWidget* window) {
    // Over the main window, which also deletes it.
    QFileDialog* dialog =
        mode == QFileDialog::AcceptOpen ? new OpenFileDialog(window) : new QFileDialog(window);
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
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // "*.*" means every file, also one whose name has no dot.
        for (QString& pattern : patterns) {
            if (pattern.trimmed() == QLatin1String("*.*")) pattern = QStringLiteral("*");
        }
        // The dialog filters by the last brackets and, hiding the details, shows what is
        // before them: the caption exactly as given.
        filters << parts[i] + QLatin1String(" (") + patterns.join(QLatin1Char(' ')) +
                       QLatin1Char(')');
    }
    return filters;
}

namespace {

QStringList fileTypeCaptions(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList captions;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) captions << parts[i];
    return captions;
}

}  // namespace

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
        openDialog_->setOption(QFileDialog::HideNameFilterDetails, true);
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
    // Qt names the entry by its whole filter or, hiding the details, by what it shows.
    const QString selected = dialog->selectedNameFilter();
    qsizetype entry = filters.indexOf(selected);
    if (entry < 0) entry = fileTypeCaptions(filter).indexOf(selected);
    choice.filterIndex = int(entry) + 1;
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
    // This box speaks English, title and button alike, whatever language Qt's own buttons use.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Yes"));
    box.exec();
}

void QtDialogs::showErrorBox(const QString& text) {
    showErrorListBox(text, {text});
}

void QtDialogs::showErrorListBox(const QString& text, const QStringList& errors) {
    // Also for a terminal it was started from, where a box may go unseen.
    for (const QString& error : errors)
        std::fprintf(stderr, "tunemark: %s\n", error.toLocal8Bit().constData());
    // Over the window the error happened in: the help window when it is open over the main one.
    QWidget* over = QApplication::activeModalWidget();
    QMessageBox box(QMessageBox::Critical, kApplicationTitle, text, QMessageBox::Ok,
                    over != nullptr ? over : window_.data());
    box.exec();
}

std::optional<int> QtDialogs::askTagShift() {
    // An hour either way is more than any song needs.
    constexpr int kLimitMs = 3600000;
    bool accepted = false;
    const int shift = QInputDialog::getInt(
        window_, QApplication::translate("QtDialogs", "全部平移"),
        QApplication::translate("QtDialogs", "所有时间标签平移（毫秒，负数提前）："), 0, -kLimitMs,
        kLimitMs, 10, &accepted);
    if (!accepted) return std::nullopt;
    return shift;
}
