#pragma once

#include <QDialog>
#include <functional>

class AppDialogs;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QTabWidget;
class QUrl;
class QWidget;

// The help window: About, Contact and Help pages. Created once, hidden; closing only hides
// it, so the page, the memo's scroll position and its text stay until the program ends. What a
// link's click lets through shows in the application's error box, through `dialogs`.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(AppDialogs& dialogs, QWidget* parent = nullptr);

    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet3;
    QWidget* TabSheet4;
    QGroupBox* GroupBox1;
    QLabel* Label8;
    QLabel* Label10;
    QLabel* Label11;
    QLabel* Label12;
    QLabel* Label13;
    QGroupBox* GroupBox3;
    QLabel* Label9;
    QLabel* Label14;
    QLabel* Label15;
    QLabel* Label16;
    QLabel* Label17;
    QLabel* Label18;
    QPlainTextEdit* Memo1;

    void Label16Click();
    void Label18Click();

    // Opens a link; tests replace it. Returns false when the desktop refused the link.
    std::function<bool(const QUrl&)> openUrl;

    static QString mailtoAddress();
    static QString homePageAddress();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createAboutPage();
    void createContactPage();
    void createHelpPage();
    void navigate(const QUrl& url);
    // A link's click under the application's error box.
    void runLink(void (TForm2::*handler)());

    AppDialogs& dialogs_;
    bool labelsSized_ = false;
};
