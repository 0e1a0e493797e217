// The help window: its pages and texts, the state it keeps between showings, and its two links.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <functional>

#include "app/help/help_window.h"
#include "app/qt_dialogs.h"
#include "app/widgets/glyph_button.h"
#include "help_page_text.h"
#include "support/window_fixture.h"

using namespace core;

namespace {

// Runs `whileShown` once the help window opened by the main window's help button is shown,
// then closes it; returns when the button's handler has returned.
void showHelpModally(TForm1& form1, TForm2& form2, const std::function<void()>& whileShown) {
    QTimer::singleShot(0, &form2, [&] {
        if (QTest::qWaitFor([&] { return form2.isVisible(); })) whileShown();
        form2.close();  // also after a failed check, so the test goes on
    });
    form1.epEfTrBtn13->click();
}

}  // namespace

class HelpWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pagesAndTexts();
    void labelsShowTheirWholeText();
    void namesTheWordTimingKeys();
    void showsModallyOverTheMainWindow();
    void keepsPageMemoTextAndScrollBetweenShowings();
    void screenReaderPressReturnsBeforeTheWindowCloses();
    void links_data();
    void links();
    void refusedLinkShowsTheErrorBox();
    void refusedLinkShowsOverTheHelpWindowOpenedByTheMainWindow();

private:
    std::unique_ptr<WindowFixture> fixture_;
    // The real error box, so the test sees what the user sees.
    std::unique_ptr<QtDialogs> dialogs_;
    std::unique_ptr<TForm2> form2_;
    QList<QUrl> opened_;
};

void HelpWindowTest::init() {
    fixture_ = std::make_unique<WindowFixture>();
    dialogs_ = std::make_unique<QtDialogs>();
    form2_ = std::make_unique<TForm2>(*dialogs_, fixture_->form.get());
    fixture_->form->setHelpWindow(form2_.get());
    opened_.clear();
    form2_->openUrl = [this](const QUrl& url) {
        opened_ << url;
        return true;
    };
}

void HelpWindowTest::cleanup() {
    form2_.reset();
    dialogs_.reset();
    fixture_.reset();
}

void HelpWindowTest::pagesAndTexts() {
    TForm2& form = *form2_;
    QVERIFY(form.isHidden());
    QVERIFY(!form.windowTitle().isEmpty());
    QVERIFY(!(form.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(form.PageControl1->count(), 3);
    const QStringList captions = {"关于...", "联系方式", "帮 助"};
    const QList<QWidget*> pages = {form.TabSheet1, form.TabSheet3, form.TabSheet4};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(form.PageControl1->tabText(i), captions[i]);
        QCOMPARE(form.PageControl1->widget(i), pages[i]);
    }
    QCOMPARE(form.PageControl1->currentIndex(), 0);

    QCOMPARE(form.Label8->text(), QStringLiteral("Tunemark"));
    QCOMPARE(form.Label10->text(), QStringLiteral("V" TUNEMARK_VERSION));
    QCOMPARE(form.Label13->text(), QStringLiteral("2006.4"));
    QVERIFY(form.Label9->text().startsWith(QStringLiteral("详细地址：")));
    QVERIFY(form.Label14->text().startsWith(QStringLiteral("邮政编码：")));
    QCOMPARE(form.Label15->text(), QStringLiteral("电子邮件："));
    QCOMPARE(form.Label17->text(), QStringLiteral("软件主页："));
    QCOMPARE(form.Label16->text().split(QLatin1Char(';')).size(), 2);

    QCOMPARE(form.Memo1->toPlainText().split(QLatin1Char('\n')), kHelpText);
    QVERIFY(!form.Memo1->isReadOnly());
    QCOMPARE(form.Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
}

void HelpWindowTest::labelsShowTheirWholeText() {
    form2_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form2_.get()));
    for (QGroupBox* group : {form2_->GroupBox1, form2_->GroupBox3}) {
        for (QLabel* label : group->findChildren<QLabel*>()) {
            if (label == form2_->Label10) continue;  // fixed size
            const QFontMetrics metrics = label->fontMetrics();
            QVERIFY2(label->width() >= metrics.horizontalAdvance(label->text()),
                     qPrintable(label->objectName()));
            QVERIFY2(label->height() >= metrics.height(), qPrintable(label->objectName()));
        }
    }
}

// The word timing part names the keys that the grid's word commands really have, as the help
// writes keys (arrows as arrows), so a key changed in the menu but not in the help shows here.
void HelpWindowTest::namesTheWordTimingKeys() {
    const QString help = form2_->Memo1->toPlainText();
    const qsizetype part = help.indexOf(QStringLiteral("\n五、逐字计时\n"));
    QVERIFY(part > 0);
    const QString words = help.mid(part);
    const QStringList commands = {"逐字计时", "与下一个字合并", "拆分当前字", "上一个字",
                                  "下一个字", "提前10毫秒",     "推后10毫秒"};
    QStringList named;
    for (QAction* action : fixture_->form->gridMenu()->actions()) {
        if (!commands.contains(action->text())) continue;
        for (const QKeySequence& key : action->shortcuts()) {
            QString text = key.toString();
            text.replace("Up", "↑").replace("Down", "↓").replace("Left", "←").replace("Right", "→");
            QVERIFY2(words.contains(text), qPrintable(text));
            named << action->text();
        }
    }
    named.removeDuplicates();
    QCOMPARE(named.size(), commands.size());
    // Space stamps the words; Shift makes the nudge ten times bigger.
    QVERIFY(words.contains(QStringLiteral("1. 空格键：")));
    QVERIFY(words.contains(QStringLiteral("同时按住Shift键为100毫秒")));
}

void HelpWindowTest::showsModallyOverTheMainWindow() {
    bool modal = false;
    bool onAboutPage = false;
    showHelpModally(*fixture_->form, *form2_, [&] {
        modal = QApplication::activeModalWidget() == form2_.get();
        onAboutPage = form2_->PageControl1->currentWidget() == form2_->TabSheet1;
    });
    QVERIFY(modal);
    QVERIFY(onAboutPage);
    QVERIFY(form2_->isHidden());
    // Closing only hid it: the same window shows next time.
    QCOMPARE(fixture_->form->findChild<TForm2*>(), form2_.get());
}

void HelpWindowTest::keepsPageMemoTextAndScrollBetweenShowings() {
    QScrollBar* scroll = form2_->Memo1->verticalScrollBar();
    int scrolledTo = -1;
    showHelpModally(*fixture_->form, *form2_, [&] {
        form2_->PageControl1->setCurrentWidget(form2_->TabSheet4);
        form2_->Memo1->moveCursor(QTextCursor::End);
        QTest::keyClicks(form2_->Memo1, "typed");
        scroll->setValue(scroll->maximum() / 2);
        scrolledTo = scroll->value();
    });
    QVERIFY(scrolledTo > 0);

    int pageShown = -1;
    QString memoShown;
    int scrollShown = -1;
    showHelpModally(*fixture_->form, *form2_, [&] {
        pageShown = form2_->PageControl1->currentIndex();
        memoShown = form2_->Memo1->toPlainText();
        scrollShown = scroll->value();
    });
    QCOMPARE(pageShown, 2);
    QCOMPARE(memoShown, kHelpText.join(QLatin1Char('\n')) + QStringLiteral("typed"));
    QCOMPARE(scrollShown, scrolledTo);
}

void HelpWindowTest::screenReaderPressReturnsBeforeTheWindowCloses() {
    // A screen reader's press waits for its answer: it must come while the help window is open.
    QAccessibleInterface* button =
        QAccessible::queryAccessibleInterface(fixture_->form->epEfTrBtn13);
    QVERIFY(button != nullptr && button->actionInterface() != nullptr);
    QCOMPARE(button->text(QAccessible::Name), QStringLiteral("帮助"));
    QVERIFY(button->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(form2_->isHidden());

    // Then the window shows, modally; close it once it is there.
    bool shown = false;
    QTimer closer;
    connect(&closer, &QTimer::timeout, form2_.get(), [&] {
        if (!form2_->isVisible()) return;
        shown = QApplication::activeModalWidget() == form2_.get();
        form2_->close();
    });
    closer.start(10);
    QTRY_VERIFY(shown);
    QTRY_VERIFY(form2_->isHidden());
}

void HelpWindowTest::links_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("mail");
    QTest::newRow("e-mail") << QStringLiteral("Label16") << true;
    QTest::newRow("home page") << QStringLiteral("Label18") << false;
}

void HelpWindowTest::links() {
    QFETCH(QString, label);
    QFETCH(bool, mail);
    form2_->show();
    form2_->PageControl1->setCurrentWidget(form2_->TabSheet3);
    auto* link = form2_->findChild<QLabel*>(label);
    QVERIFY(link != nullptr);
    QVERIFY(link->isVisible());
    QVERIFY(link->font().underline());
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);

    QTest::mouseClick(link, Qt::LeftButton);
    // The mail link writes to both addresses of the label, separated by "," instead of ";".
    const QString expected =
        mail ? QStringLiteral("mailto:") + link->text().replace(QLatin1Char(';'), QLatin1Char(','))
             : link->text();
    QCOMPARE(opened_, QList<QUrl>{QUrl(expected)});

    // The keyboard and a screen reader reach the same link.
    QTest::keyClick(link, Qt::Key_Space);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(link);
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->text(QAccessible::Name), link->text());
    QVERIFY(accessible->actionInterface() != nullptr);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(opened_, QList<QUrl>({QUrl(expected), QUrl(expected), QUrl(expected)}));
}

void HelpWindowTest::refusedLinkShowsTheErrorBox() {
    form2_->openUrl = [](const QUrl&) { return false; };
    form2_->show();
    form2_->PageControl1->setCurrentWidget(form2_->TabSheet3);

    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QTimer::singleShot(0, form2_.get(), [&] {
        QTRY_VERIFY(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr);
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        box->accept();
    });
    QTest::mouseClick(form2_->Label18, Qt::LeftButton);

    QCOMPARE(title, QStringLiteral("Tunemark"));
    QCOMPARE(icon, QMessageBox::Critical);
    QVERIFY2(text.contains(form2_->Label18->text()), qPrintable(text));
    QVERIFY(text.endsWith(QLatin1Char('.')));
    QVERIFY(form2_->isVisible());
}

// The help window runs modally inside the help button's handler: a link's error must still show
// at once, over the help window, and not wait for (or end) the handler that opened it.
void HelpWindowTest::refusedLinkShowsOverTheHelpWindowOpenedByTheMainWindow() {
    form2_->openUrl = [](const QUrl&) { return false; };
    QWidget* shownOver = nullptr;
    QString text;
    bool helpStillOpen = false;
    showHelpModally(*fixture_->form, *form2_, [&] {
        form2_->PageControl1->setCurrentWidget(form2_->TabSheet3);
        QTimer::singleShot(0, form2_.get(), [&] {
            QTRY_VERIFY(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr);
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            shownOver = box->parentWidget();
            text = box->text();
            box->accept();
        });
        QTest::mouseClick(form2_->Label18, Qt::LeftButton);
        helpStillOpen = form2_->isVisible();
    });
    QCOMPARE(shownOver, form2_.get());
    QVERIFY2(text.contains(form2_->Label18->text()), qPrintable(text));
    QVERIFY(helpStillOpen);
    // Shown once, by the real box: nothing was kept for the main window's guard to show again.
    QVERIFY(fixture_->dialogs.errorBoxes.isEmpty());
}

QTEST_MAIN(HelpWindowTest)
#include "help_window_test.moc"
