#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// What the user chose in the open dialog: the files in the order the dialog reports them,
// and the 1-based entry of the file-type list that was selected when it closed.
struct OpenChoice {
    QStringList files;
    int filterIndex = 1;
};

// The window's dialogs and message boxes, behind an interface so tests can answer them.
class AppDialogs {
public:
    virtual ~AppDialogs() = default;

    // Shows the shared open dialog with a file-type list written as "caption|pattern|...".
    // The dialog keeps its last folder, file name and file-type entry between uses.
    virtual std::optional<OpenChoice> openFiles(const QString& filter) = 0;
    // Shows the save dialog in `folder` proposing `fileName`; no overwrite question.
    virtual std::optional<QString> saveFile(const QString& folder, const QString& fileName) = 0;
    // A plain message box with an OK button.
    virtual void showMessage(const QString& text) = 0;
    // An error dialog titled "Error" whose only button is Yes.
    virtual void showErrorDialog(const QString& text) = 0;
    // The application's standard error box; `text` is already in its final form.
    virtual void showErrorBox(const QString& text) = 0;
    // The error box for several errors at once: `text` in the box, while the terminal gets every
    // one of `errors`, one a line.
    virtual void showErrorListBox(const QString& text, const QStringList& errors) = 0;
    // Asks by how many milliseconds (signed) to move every time tag; nothing when cancelled.
    virtual std::optional<int> askTagShift() = 0;
};
