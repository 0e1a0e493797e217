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
#include "support/window_fixture.h"

using namespace core;

namespace {

const QStringList kHelpText = {
    "一、使用说明",
    "",
    "1. 获取普通歌词：普通歌词指的是没有时间标签的歌词，可",
    "以从网络搜索获得，也可以用记事本手工录入。",
    "2. 转换为TXT格式：如果所得到的歌词格式不是TXT格式，也",
    "不是LRC格式，则可以用复制粘贴的方法，将歌词复制到记事",
    "本中，将其转换为TXT格式。",
    "3. 编辑LRC歌词：运行本软件，首先打开MP3文件，再打开对",
    "应的歌词文件（TXT或LRC格式）。单击“播放”按钮，开始播",
    "放歌曲，播放歌曲时，在相应的时间标签上单击，即可将当前",
    "时间添加至时间标签。歌曲播放完毕后，此时单击时间标签，",
    "不会将当前时间添加至时间标签，这样可以修改有错误的时间",
    "标签。",
    "4. 保存LRC歌词：保存歌词时，单击“保存”按钮，会弹出另",
    "存为对话框，在该对话框中，请直接单击“保存”按钮，该软",
    "件自动以MP3歌曲的文件名作为歌词的文件名，并且保存的位",
    "置与原MP3歌曲的位置一致。",
    "5. 使用LRC歌词：重新单击“播放”按钮，该软件会自动调用",
    "LRC歌词文件将歌词播放出来，此时可观察所编写的LRC歌词是",
    "否准确，如果是出现时间整体的偏移，可在“偏移”输入框中",
    "输入偏移量（单位为毫秒），输入正值，表示时间往后偏移；",
    "输入负值，表示时间往前偏移。",
    "6. 歌词文件的编码：本软件可打开UTF-8、GB18030（GBK）",
    "和带字节顺序标记的UTF-16编码的歌词文件。UTF-16编码的",
    "文件打开后按UTF-8编码显示，保存时也以UTF-8编码写入。",
    "",
    "二、键盘操作",
    "",
    "以下按键在表格获得焦点、没有单元格正在编辑时有效。播放",
    "歌曲时，时间已到的最后一行以浅色背景显示。",
    "1. 空格键：播放歌曲时，将当前时间添加至当前行、当前列",
    "的时间标签（当前列为歌词列时添加至“时间标签1”），然后",
    "当前单元格下移一行，不再添加时间。未播放时，空格键与以",
    "前一样开始编辑单元格。",
    "2. 字符键：播放歌曲时不起作用，不会开始编辑单元格，以",
    "免误改时间标签（F2、回车键和双击仍可编辑）。未播放时，",
    "按字符键即开始编辑单元格。",
    "3. Ctrl+空格键、多媒体键“播放/暂停”：暂停或继续播放。",
    "4. Ctrl+←、Ctrl+→：后退、前进5秒。后退后，歌词横幅重新",
    "显示重放部分的歌词。",
    "5. Alt+←、Alt+→：将当前行、当前列的时间标签提前、推后",
    "10毫秒；同时按住Shift键为100毫秒。时间标签保持原来的格",
    "式，时间不会小于0。",
    "6. Ctrl+回车键：从当前行播放，即从该行第一个时间标签之",
    "前2秒开始（最早从0开始）；该行没有时间标签时，以上方最",
    "近的有时间标签的行为准；没有歌曲在播放时，先播放当前歌",
    "曲。",
    "7. Ctrl+Z：撤销；Ctrl+Shift+Z、Ctrl+Y：重做。",
    "",
    "三、右键菜单",
    "",
    "在表格上单击右键，菜单中有上述各命令，并标有快捷键：",
    "添加时间标签（空格键）、暂停/继续（Ctrl+空格键）、",
    "退后5秒（Ctrl+←）、前进5秒（Ctrl+→）、",
    "时间标签提前10毫秒（Alt+←）、推后10毫秒（Alt+→）、",
    "提前100毫秒（Shift+Alt+←）、推后100毫秒（Shift+Alt+→）、",
    "从当前行播放（Ctrl+回车键）、撤销（Ctrl+Z）、",
    "重做（Ctrl+Shift+Z、Ctrl+Y）。另有：",
    "全部平移…：在弹出的对话框中输入毫秒数（可为负数），所",
    "有时间标签一起平移该值；小于0的时间记为0。",
    "0.5×、0.6×、0.75×、0.9×、1×：播放速度，放慢时音调不",
    "变（Ctrl+↑加快，Ctrl+↓减慢）。",
    "校准反应时间…：播放一段节拍声，每听到一声按一次空格键，",
    "测出的反应时间会从此后添加的每个时间标签中减去。",
    "",
    "四、其他按键",
    "",
    "以下按键在主窗口中随时有效，正在编辑单元格时也有效：",
    "Ctrl+O：打开歌词；Ctrl+Shift+O：打开歌曲；Ctrl+S：保存",
    "歌词；F1：帮助；Ctrl+Q：退出。",
    "在表格中，Tab键、Shift+Tab键移到下一个、上一个单元格；",
    "Ctrl+Tab、Ctrl+Shift+Tab将焦点移出表格，移到下一个、上",
    "一个控件。",
    "正在编辑单元格时：回车键结束编辑；Esc键取消编辑，单元格",
    "恢复为开始编辑前的内容；Ctrl+回车键结束编辑并从当前行播",
    "放。",
    "",
    "五、逐字计时",
    "",
    "Ctrl+K（或右键菜单中的“逐字计时”）打开或关闭逐字计时，打",
    "开时状态栏显示“逐字计时”。当前行的歌词逐字显示，下一个",
    "要添加时间的字前标有“▸”。以下按键在表格获得焦点、没有单",
    "元格正在编辑时有效，只用于逐字计时：",
    "1. 空格键：播放歌曲时，将当前时间添加至下一个字（“时间",
    "标签1”为空时一并填入）；最后一个字之后再按，添加该行的",
    "结束时间，然后当前单元格下移一行。",
    "2. Ctrl+J：将当前字与下一个字合并；Ctrl+Shift+J：将合并",
    "的字重新拆开。",
    "3. Alt+↑、Alt+↓：选择上一个、下一个字。",
    "4. Alt+←、Alt+→：将当前字的时间（在行尾时为该行的结束时",
    "间）提前、推后10毫秒；同时按住Shift键为100毫秒。",
    "每次更改都可用Ctrl+Z撤销。播放歌曲时，时间已到的最后一行",
    "中正在演唱的字以高亮显示。",
    "",
    "六、波形条",
    "",
    "Ctrl+Shift+W（或右键菜单中的“波形条”）显示或隐藏表格上方",
    "的波形条；拖动它与表格之间的分隔条可调整高度。波形条显示",
    "歌曲的波形、播放位置和每行第一个时间标签的标记（标有该行",
    "的前几个词），逐字计时时也显示各字的标记。当前行的标记以",
    "红色显示。",
    "1. 单击波形：跳到该处播放。",
    "2. 单击标记：该行成为当前行。拖动标记：修改其时间标签，",
    "精度为0.01秒时以10毫秒为单位，为0.001秒时以1毫秒为单位；",
    "可用Ctrl+Z撤销。",
    "3. Ctrl+滚轮：放大、缩小，从整首歌曲到约2秒；滚轮：左右",
    "移动。播放时波形条随播放位置翻页，手动移动后3秒内不跟随。",
    "4. Ctrl+[、Ctrl+]：试听当前时间标签之前、之后的500毫秒，",
    "然后暂停（在表格中有效；逐字计时时为当前字的时间）。",
};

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
