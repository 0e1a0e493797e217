// The main window as the user first sees it: bars, controls, texts, sizes, the grid's start
// state, the timers, and what a screen reader is told about each control.
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <algorithm>

#include "app/fonts.h"
#include "app/grid/lyrics_grid.h"
#include "app/grid/lyrics_grid_model.h"
#include "app/widgets/byte_line_edit.h"
#include "app/widgets/glyph_button.h"
#include "app/widgets/label_3d.h"
#include "app/widgets/position_slider.h"
#include "app/widgets/song_list_box.h"
#include "support/window_fixture.h"

using namespace core;

// Checks the freshly opened main window against literal expectations: texts, pixel sizes, fonts,
// grid contents, timers and accessibility data. Qt Test runs the private slots; init builds a new
// fixture ahead of each test function or data row, and cleanup destroys it, so a change made in
// one test can't reach the next. Tests with many controls come in pairs: the slot ending in _data
// fills a table, and its partner fetches one row and looks the control up by object name through
// control(). The others read the form's own members directly.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowAndBars();
    // Qt Test pairs a slot with the one of the same name plus "_data" and runs it once per row.
    // Renaming one half alone breaks the pair, and the QFETCH calls then find no data.
    void controlSizes_data();
    void controlSizes();
    void controlFonts_data();
    void controlFonts();
    void buttonHints_data();
    void buttonHints();
    void emptyStartState();
    void gridStartState();
    void timersAreOffWithTheirIntervals();
    void accessibleNames_data();
    void accessibleNames();
    void bannerAndLengthAreReadAsTheirText();
    void spacersAreSeparators();
    void screenReaderPressesAButton();

private:
    // Searches the form's whole widget tree by object name, so nested controls are found too. The
    // result is null when no widget has that name or when the one that has it isn't a T; callers
    // check it before use.
    template <typename T = QWidget>
    T* control(const QString& name) const {
        return fixture_->form->findChild<T*>(name);
    }

    // Holds the form together with the player and the dialogs that the tests inspect. It is set
    // only between init and cleanup.
    std::unique_ptr<WindowFixture> fixture_;
};

// Qt Test calls this before every test function and again before every data row, so a table of 32
// controls opens 32 windows one after another.
void MainWindowTest::init() {
    fixture_ = std::make_unique<WindowFixture>();
}

// Runs after a failed test as well, so the window is closed before the next one is built.
void MainWindowTest::cleanup() {
    fixture_.reset();
}

// Walks the window from top to bottom, then each bar from left to right, and last checks the
// focus. A failed check returns at once, so the later ones rely on the earlier ones having held.
void MainWindowTest::windowAndBars() {
    TForm1& form = *fixture_->form;
    // "[*]" is where the title marks unsaved changes; a new window has none.
    QCOMPARE(form.windowTitle(), QStringLiteral("Tunemark V" TUNEMARK_VERSION "[*]"));
    QVERIFY(!form.isWindowModified());
    QCOMPARE(form.size(), QSize(787, 450));
    QCOMPARE(form.StatusBar1->height(), 19);
    // findChild returns the first QLabel under the status bar, so a second label added there could
    // be picked in place of the hint.
    QCOMPARE(
        form.StatusBar1->findChild<QLabel*>()->text(),
        QStringLiteral("提示：播放歌曲时，单击歌词前的时间标签，可将当前时间添加至时间标签。"));

    // The banner is hidden, so the lyrics bar sits right under the song bar, and the bars
    // stack without gaps above the grid, which fills the rest down to the status bar.
    QVERIFY(form.ToolBar4->isHidden());
    // QRect::bottom() is top + height - 1, hence the + 1 for the next bar. ToolBar1 covers rows 0
    // to 27, ToolBar2 starts at 28 and covers 26 rows to 53, ToolBar3 starts at 54 and ends at 80.
    QCOMPARE(form.ToolBar1->geometry().top(), 0);
    QCOMPARE(form.ToolBar1->height(), 28);
    QCOMPARE(form.ToolBar2->geometry().top(), form.ToolBar1->geometry().bottom() + 1);
    QCOMPARE(form.ToolBar2->height(), 26);
    QCOMPARE(form.ToolBar3->geometry().top(), form.ToolBar2->geometry().bottom() + 1);
    QCOMPARE(form.ToolBar3->height(), 27);
    // Geometry is relative to a widget's parent, so both points are mapped into the form before
    // they are compared. The y just below ToolBar3 must be the grid's first row.
    QCOMPARE(form.StringGrid1->mapTo(&form, QPoint(0, 0)).y(),
             form.ToolBar3->mapTo(&form, QPoint(0, form.ToolBar3->height())).y());
    // The grid's last pixel row is height - 1; one more must be the top of the status bar, with
    // neither gap nor overlap.
    const QPoint gridBottom =
        form.StringGrid1->mapTo(&form, QPoint(0, form.StringGrid1->height() - 1));
    QCOMPARE(gridBottom.y() + 1, form.StatusBar1->geometry().top());
    QCOMPARE(form.StringGrid1->width(), form.width());

    // Each bar lays its controls out from its left edge, without gaps.
    const std::pair<QToolBar*, QStringList> rows[] = {
        {form.ToolBar1,
         {"epLabel1", "ComboBox1", "epEfTrBtn1", "", "epEfTrBtn2", "epEfTrBtn3", "epEfTrBtn4",
          "epEfTrBtn6", "epEfTrBtn5", "epEfTrBtn7", "epEfTrBtn8", "", "epBMPSlider1", "epLabel3"}},
        {form.ToolBar2,
         {"epLabel2", "epShadowLabel1", "Edit1", "", "epEfTrBtn9", "epEfTrBtn10", "epEfTrBtn11",
          "epEfTrBtn12", "", "epEfTrBtn13", "epEfTrBtn14"}},
        {form.ToolBar3,
         {"epShadowLabel2", "Edit2", "epShadowLabel3", "Edit3", "epShadowLabel4", "Edit4",
          "epShadowLabel5", "Edit5", "epShadowLabel6", "epEfTrBtn15"}},
    };
    // An empty string in a list expects a widget without an object name at that place. The order
    // is the one on screen, so epEfTrBtn6 stands before epEfTrBtn5.
    for (const auto& [bar, names] : rows) {
        QList<QWidget*> controls;
        // Only direct children count as controls; a search through all levels would also return
        // the inner parts of composite widgets such as the combo box.
        for (QWidget* child : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->isVisible()) controls << child;
        }
        // findChildren gives no left-to-right order, so the controls are sorted by their x
        // position before they are matched with the names.
        std::sort(controls.begin(), controls.end(),
                  [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
        // Comes before the loop because the loop indexes names with the positions of controls;
        // equal sizes keep names[i] in range.
        QCOMPARE(controls.size(), names.size());
        // x adds up the widths passed so far, so a gap or an overlap fails at the first control
        // after it. In ToolBar1, epLabel1 is 65 wide and ComboBox1 176, so ComboBox1 must start at
        // 65 and epEfTrBtn1 at 241.
        int x = 0;
        for (int i = 0; i < controls.size(); ++i) {
            QCOMPARE(controls[i]->objectName(), names[i]);
            QCOMPARE(controls[i]->x(), x);
            // The control's last pixel row must lie inside the bar, or the bar would cut it off.
            QVERIFY(controls[i]->geometry().bottom() < bar->height());
            x += controls[i]->width();
        }
    }

    // The grid is first in the tab order: typing goes into the lyrics at once.
    form.activateWindow();
    // Activation goes through the window system and may arrive later; without the wait,
    // focusWidget() could still be null.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(QApplication::focusWidget(), form.StringGrid1);
}

// The object name serves as the row's name too, so a failure report says which control is off.
// Sizes are in pixels, and a control resized on purpose needs its row here changed as well.
void MainWindowTest::controlSizes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    const struct {
        const char* name;
        QSize size;
    } controls[] = {
        {"epLabel1", {65, 22}},       {"ComboBox1", {176, 22}},     {"epEfTrBtn1", {30, 22}},
        {"epEfTrBtn2", {30, 22}},     {"epEfTrBtn3", {30, 22}},     {"epEfTrBtn4", {30, 22}},
        {"epEfTrBtn6", {30, 22}},     {"epEfTrBtn5", {30, 22}},     {"epEfTrBtn7", {30, 22}},
        {"epEfTrBtn8", {30, 22}},     {"epBMPSlider1", {140, 22}},  {"epLabel3", {65, 22}},
        {"Label1", {713, 36}},        {"epLabel2", {65, 20}},       {"epShadowLabel1", {56, 20}},
        {"Edit1", {120, 20}},         {"epEfTrBtn9", {30, 20}},     {"epEfTrBtn10", {30, 20}},
        {"epEfTrBtn11", {30, 20}},    {"epEfTrBtn12", {30, 20}},    {"epEfTrBtn13", {30, 20}},
        {"epEfTrBtn14", {30, 20}},    {"epShadowLabel2", {57, 20}}, {"Edit2", {121, 20}},
        {"epShadowLabel3", {48, 20}}, {"Edit3", {121, 20}},         {"epShadowLabel4", {62, 20}},
        {"Edit4", {121, 20}},         {"epShadowLabel5", {37, 20}}, {"Edit5", {45, 20}},
        {"epShadowLabel6", {53, 20}}, {"epEfTrBtn15", {96, 20}},
    };
    // The object names are plain ASCII, so fromLatin1 is enough; tables with Chinese texts use
    // fromUtf8 for those columns.
    for (const auto& c : controls) QTest::newRow(c.name) << QString::fromLatin1(c.name) << c.size;
}

void MainWindowTest::controlSizes() {
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QWidget* widget = control(name);
    // Prints the name that wasn't found; without this check the next line would read through a
    // null pointer.
    QVERIFY2(widget != nullptr, qPrintable(name));
    QCOMPARE(widget->size(), size);
}

// Covers the grid and the status bar's panel besides the labels and boxes. Families are given by
// the layout's names, and the test resolves them before comparing.
void MainWindowTest::controlFonts_data() {
    QTest::addColumn<QString>("name");  // "header": the grid's header row
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");
    const struct {
        const char* name;
        const char* family;
        int pixelSize;
    } controls[] = {
        {"epLabel1", "宋体", 14},    {"ComboBox1", "宋体", 12},
        {"epLabel3", "宋体", 14},    {"Label1", "宋体", 14},
        {"epLabel2", "宋体", 14},    {"epShadowLabel1", "宋体", 12},
        {"Edit1", "宋体", 12},       {"epShadowLabel2", "宋体", 12},
        {"Edit2", "宋体", 12},       {"epShadowLabel5", "宋体", 12},
        {"Edit5", "宋体", 12},       {"epShadowLabel6", "宋体", 12},
        {"epEfTrBtn15", "宋体", 12}, {"StringGrid1", "宋体", 12},
        {"header", "宋体", 12},      {"StatusBar1Panel", "MS Sans Serif", 11},
    };
    for (const auto& c : controls) {
        QTest::newRow(c.name) << QString::fromLatin1(c.name) << QString::fromUtf8(c.family)
                              << c.pixelSize;
    }
}

void MainWindowTest::controlFonts() {
    QFETCH(QString, name);
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    // The header row has no object name to search for in this table, so the word "header" is a
    // marker that leads to the grid's horizontal header.
    QWidget* widget = name == QLatin1String("header")
                          ? fixture_->form->StringGrid1->horizontalHeader()
                          : control(name);
    QVERIFY(widget != nullptr);
    // The layout's family as it is drawn: the installed families it resolves to.
    QCOMPARE(widget->font().families(), layoutFont(family, pixelSize).families());
    // QFont::pixelSize() returns -1 for a font set in points, so this also fails if a control's
    // size was given in the wrong unit.
    QCOMPARE(widget->font().pixelSize(), pixelSize);
}

// Fourteen buttons share the loop because they show no caption; epEfTrBtn15 is added on its own
// since it has both a hint and a caption.
void MainWindowTest::buttonHints_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("caption");
    const struct {
        const char* name;
        const char* hint;
    } buttons[] = {
        {"epEfTrBtn1", "打开"},    {"epEfTrBtn2", "播放"},      {"epEfTrBtn3", "停止"},
        {"epEfTrBtn4", "暂停"},    {"epEfTrBtn6", "上一曲"},    {"epEfTrBtn5", "退后5秒"},
        {"epEfTrBtn7", "前进5秒"}, {"epEfTrBtn8", "下一曲"},    {"epEfTrBtn9", "打开"},
        {"epEfTrBtn10", "保存"},   {"epEfTrBtn11", "后插一行"}, {"epEfTrBtn12", "删除当前行"},
        {"epEfTrBtn13", "帮助"},   {"epEfTrBtn14", "退出"},
    };
    for (const auto& b : buttons) {
        // The caption is a null QString, which compares equal to an empty text, so the button may
        // return either.
        QTest::newRow(b.name) << QString::fromLatin1(b.name) << QString::fromUtf8(b.hint)
                              << QString();
    }
    QTest::newRow("epEfTrBtn15") << QStringLiteral("epEfTrBtn15")
                                 << QStringLiteral(
                                        "把歌曲总时间均匀分配到各时间标签，如未分配，请再单击一次")
                                 << QStringLiteral("均匀分配时间");
}

void MainWindowTest::buttonHints() {
    QFETCH(QString, name);
    QFETCH(QString, hint);
    QFETCH(QString, caption);
    // Asks for a GlyphButton, so a control with the right name but another class gives null and
    // fails here.
    auto* button = control<GlyphButton>(name);
    QVERIFY(button != nullptr);
    QCOMPARE(button->hint(), hint);
    // Only the beginning is compared, which leaves room for more text after the hint in the tool
    // tip.
    QVERIFY(button->toolTip().startsWith(hint));
    QCOMPARE(button->text(), caption);
    QVERIFY(button->isEnabled());
    QVERIFY(button->isVisible());
}

// Checks the boxes, the slider, the form's own counters and the fakes before any command has run.
void MainWindowTest::emptyStartState() {
    TForm1& form = *fixture_->form;
    // A box offers its content both as text and as bytes, and both must start empty. The message
    // names the box, since the loop would otherwise hide which one failed.
    for (ByteLineEdit* box : {form.Edit1, form.Edit2, form.Edit3, form.Edit4, form.Edit5}) {
        QVERIFY2(box->text().isEmpty(), qPrintable(box->objectName()));
        QVERIFY2(box->bytes().empty(), qPrintable(box->objectName()));
    }
    QVERIFY(form.epLabel3->text().isEmpty());
    QVERIFY(form.Label1->text().isEmpty());
    QCOMPARE(form.epLabel1->text(), QStringLiteral(" MP3设置  "));
    QCOMPARE(form.epLabel2->text(), QStringLiteral("歌词设置 "));
    QCOMPARE(form.ComboBox1->count(), 0);
    QVERIFY(form.ComboBox1->currentText().isEmpty());
    QVERIFY(form.ComboBox1->isEditable());

    // The range at the start is 0 to 100 while the page step is already 10000, so the step is
    // larger than the whole range for as long as the slider keeps these values.
    QVERIFY(!form.epBMPSlider1->isEnabled());
    QCOMPARE(form.epBMPSlider1->minimum(), 0);
    QCOMPARE(form.epBMPSlider1->maxValue(), 100);
    QCOMPARE(form.epBMPSlider1->pageStep(), 10000);
    QCOMPARE(form.epBMPSlider1->value(), 0);

    QCOMPARE(form.LastPosition, 0);
    QCOMPARE(form.PreviewCount, 0);
    QCOMPARE(form.PreviewOffset, 0);
    QVERIFY(form.SongFolder.empty());
    QVERIFY(!form.IsPlaying);
    // Opening the window must not give the player a single command, nor raise an error box.
    QVERIFY(fixture_->player.calls().empty());
    QVERIFY(fixture_->dialogs.errorBoxes.isEmpty());
}

// Row 0 of the grid's own numbering is the header, and lyric lines start at 1. A new grid
// therefore counts 2 rows: the header and one empty line, which is also the current row.
void MainWindowTest::gridStartState() {
    LyricsGrid* grid = fixture_->form->StringGrid1;
    LyricsGridModel* model = grid->gridModel();
    const QStringList captions = {"时间标签1", "时间标签2", "时间标签3", "时间标签4",
                                  "      歌 词"};
    for (int column = 0; column < 5; ++column) {
        QCOMPARE(model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(),
                 captions[column]);
        // An empty std::string is compared for each column of row 1, so a placeholder text in a
        // cell would fail.
        QCOMPARE(model->cell(column, 1), std::string());
    }
    QCOMPARE(model->gridRowCount(), 2);
    QCOMPARE(model->columnCount(), 5);
    QCOMPARE(grid->currentColumn(), 0);
    QCOMPARE(grid->currentRow(), 1);
    QVERIFY(!grid->isEditorOpen());

    // The lyric text takes the width the tag columns leave: more than the layout's 362.
    const int widths[] = {77, 76, 76, 77, grid->viewport()->width() - 306};
    // 306 is the sum of the tag columns, 77 + 76 + 76 + 77. The viewport is measured instead of
    // the grid because a frame or scroll bar takes its share first; from the full 787 pixels, 481
    // would remain for the text.
    QVERIFY(widths[kTextColumn] > 362);
    for (int column = 0; column < 5; ++column) QCOMPARE(grid->columnWidth(column), widths[column]);
    QCOMPARE(grid->rowHeight(0), 20);
    QCOMPARE(grid->horizontalHeader()->height(), 20);
    QVERIFY(grid->verticalHeader()->isHidden());
}

// The interval is checked while the timer is off because QTimer::start() without an argument uses
// the interval already set.
void MainWindowTest::timersAreOffWithTheirIntervals() {
    TForm1& form = *fixture_->form;
    const std::pair<QTimer*, int> timers[] = {
        {form.Timer1, 50}, {form.Timer2, 100}, {form.Timer4, 300}};
    for (const auto& [timer, interval] : timers) {
        QVERIFY2(!timer->isActive(), qPrintable(timer->objectName()));
        QCOMPARE(timer->interval(), interval);
    }
}

// Names are expected exactly as shown, including the blanks around the captions of epLabel1 and
// epLabel2. An edit box has no caption of its own, so Edit1 to Edit5 are expected to carry the
// same words as the labels epShadowLabel1 to epShadowLabel5.
void MainWindowTest::accessibleNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("accessibleName");
    QTest::addColumn<QAccessible::Role>("role");

    const struct {
        const char* object;
        const char* accessibleName;
        QAccessible::Role role;
    } controls[] = {
        {"epEfTrBtn1", "打开", QAccessible::Button},
        {"epEfTrBtn2", "播放", QAccessible::Button},
        {"epEfTrBtn3", "停止", QAccessible::Button},
        {"epEfTrBtn4", "暂停", QAccessible::Button},
        {"epEfTrBtn6", "上一曲", QAccessible::Button},
        {"epEfTrBtn5", "退后5秒", QAccessible::Button},
        {"epEfTrBtn7", "前进5秒", QAccessible::Button},
        {"epEfTrBtn8", "下一曲", QAccessible::Button},
        {"epEfTrBtn9", "打开", QAccessible::Button},
        {"epEfTrBtn10", "保存", QAccessible::Button},
        {"epEfTrBtn11", "后插一行", QAccessible::Button},
        {"epEfTrBtn12", "删除当前行", QAccessible::Button},
        {"epEfTrBtn13", "帮助", QAccessible::Button},
        {"epEfTrBtn14", "退出", QAccessible::Button},
        {"epEfTrBtn15", "均匀分配时间", QAccessible::Button},
        {"Edit1", "当前时间", QAccessible::EditableText},
        {"Edit2", "歌曲名称", QAccessible::EditableText},
        {"Edit3", "演唱者", QAccessible::EditableText},
        {"Edit4", "专辑名称", QAccessible::EditableText},
        {"Edit5", "偏移", QAccessible::EditableText},
        {"ComboBox1", "歌曲列表", QAccessible::ComboBox},
        {"epBMPSlider1", "播放位置", QAccessible::Slider},
        {"StringGrid1", "歌词", QAccessible::Table},
        {"epLabel1", " MP3设置  ", QAccessible::StaticText},
        {"epLabel2", "歌词设置 ", QAccessible::StaticText},
        {"epShadowLabel1", "当前时间", QAccessible::StaticText},
        {"epShadowLabel2", "歌曲名称", QAccessible::StaticText},
        {"epShadowLabel3", "演唱者", QAccessible::StaticText},
        {"epShadowLabel4", "专辑名称", QAccessible::StaticText},
        {"epShadowLabel5", "偏移", QAccessible::StaticText},
        {"epShadowLabel6", "毫秒", QAccessible::StaticText},
    };
    for (const auto& c : controls) {
        QTest::newRow(c.object) << QString::fromLatin1(c.object)
                                << QString::fromUtf8(c.accessibleName) << c.role;
    }
}

void MainWindowTest::accessibleNames() {
    QFETCH(QString, name);
    QFETCH(QString, accessibleName);
    QFETCH(QAccessible::Role, role);
    QWidget* widget = control(name);
    QVERIFY2(widget != nullptr, qPrintable(name));
    // The interface belongs to Qt's accessibility cache, so it must not be deleted here.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->text(QAccessible::Name), accessibleName);
    // The role decides how a screen reader announces the control, so the right name on a wrong
    // role still fails.
    QCOMPARE(accessible->role(), role);
}

// Both labels start empty, so a text is set first. The name must follow that text, while the
// description tells what the text means; a fixed name would hide the value from the listener.
void MainWindowTest::bannerAndLengthAreReadAsTheirText() {
    TForm1& form = *fixture_->form;
    const std::pair<QLabel*, QString> labels[] = {{form.Label1, QStringLiteral("歌词预览")},
                                                  {form.epLabel3, QStringLiteral("歌曲总长")}};
    for (const auto& [label, description] : labels) {
        label->setText(QStringLiteral("03:25"));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(label);
        QVERIFY(accessible != nullptr);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("03:25"));
        QCOMPARE(accessible->text(QAccessible::Description), description);
    }
}

// These tool buttons only keep distance between groups of controls. Their widths count in the
// gapless rows that windowAndBars adds up, and they must report as separators so that they aren't
// announced as buttons.
void MainWindowTest::spacersAreSeparators() {
    TForm1& form = *fixture_->form;
    const std::pair<QToolButton*, QSize> spacers[] = {{form.SpeedButton1, {8, 22}},
                                                      {form.SpeedButton2, {16, 22}},
                                                      {form.SpeedButton3, {38, 20}},
                                                      {form.SpeedButton4, {30, 20}}};
    for (const auto& [spacer, size] : spacers) {
        QCOMPARE(spacer->size(), size);
        // Disabled, so a click or the keyboard can't trigger it although it is a button by class.
        QVERIFY(!spacer->isEnabled());
        QVERIFY(spacer->text().isEmpty() && spacer->icon().isNull());
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(spacer);
        QVERIFY(accessible != nullptr);
        QCOMPARE(accessible->role(), QAccessible::Separator);
    }
}

// Presses a button the way assistive software does, through its action interface, and follows the
// press to its effect in the grid.
void MainWindowTest::screenReaderPressesAButton() {
    TForm1& form = *fixture_->form;
    QAccessibleInterface* insert = QAccessible::queryAccessibleInterface(form.epEfTrBtn11);
    QVERIFY(insert != nullptr && insert->actionInterface() != nullptr);
    QCOMPARE(insert->text(QAccessible::Description), QStringLiteral("后插一行"));
    // Asks for the press by Qt's standard action name, without any mouse or key event.
    insert->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The press may take effect only after events have been processed, so the count is polled. The
    // new window has 2 grid rows, and one inserted line makes 3.
    QTRY_COMPARE(form.StringGrid1->gridModel()->gridRowCount(), 3);

    // A disabled button offers nothing to press.
    form.epEfTrBtn11->setEnabled(false);
    // The same interface object is asked again after the change, so its list of actions has to
    // follow the button's current state.
    QVERIFY(!insert->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
}

// Supplies main() with a QApplication, which widgets need. The class is declared in a .cpp, so its
// moc output has to be included below.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
