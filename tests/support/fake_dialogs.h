#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <optional>

#include "app/app_dialogs.h"

// Dialogs answered by the test: queued answers, and every message recorded.
class FakeDialogs : public AppDialogs {
public:
    struct OpenCall {
        QString filter;
        int filterIndexShown;  // the entry the dialog opened on
    };
    struct SaveCall {
        QString folder;
        QString fileName;
    };

    std::deque<std::optional<OpenChoice>> openAnswers;
    std::deque<std::optional<QString>> saveAnswers;
    std::deque<std::optional<int>> tagShiftAnswers;
    std::vector<OpenCall> openCalls;
    std::vector<SaveCall> saveCalls;
    QStringList messages;        // plain message boxes
    QStringList errorDialogs;    // "Error" dialogs with a Yes button
    QStringList errorBoxes;      // the application's error box
    QStringList terminalErrors;  // what the error boxes also tell the terminal, one a line

    std::optional<OpenChoice> openFiles(const QString& filter) override;
    std::optional<QString> saveFile(const QString& folder, const QString& fileName) override;
    void showMessage(const QString& text) override { messages << text; }
    void showErrorDialog(const QString& text) override { errorDialogs << text; }
    void showErrorBox(const QString& text) override { showErrorListBox(text, {text}); }
    void showErrorListBox(const QString& text, const QStringList& errors) override {
        errorBoxes << text;
        terminalErrors << errors;
    }
    std::optional<int> askTagShift() override;

private:
    int lastFilterIndex_ = 1;
};
