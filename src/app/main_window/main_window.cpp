/*
 * Builds the main window, connects it to the core session and takes it down again. The constructor
 * makes four flat tool bars, the grid, the waveform strip, the status bar, the recovery keeper and
 * the timers, and connects the control signals afterwards, since connectEvents reads the pointers
 * filled in before. Those signals run their handlers through guarded(), so an error ends in the
 * application's error box. The destructor goes the other way: it removes the grid, settles the
 * recovery state and deletes the keeper while session_ is still alive.
 */
#include "app/main_window/main_window.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/error_guard.h"
#include "app/fonts.h"
#include "app/grid/lyrics_grid.h"
#include "app/grid/lyrics_grid_model.h"
#include "app/main_window/banner_wipe.h"
#include "app/recovery_keeper.h"
#include "app/settings.h"
#include "app/song_tags_loader.h"
#include "app/widgets/byte_line_edit.h"
#include "app/widgets/glyph_button.h"
#include "app/widgets/label_3d.h"
#include "app/widgets/position_slider.h"
#include "app/widgets/song_list_box.h"

using namespace core;

namespace {

constexpr QPoint kWindowPosition(193, 116);
constexpr QSize kClientSize(787, 450);

// The bars are rows of controls laid edge to edge on the window's colour: no frame, margin,
// spacing or panel. A style of their own rather than a style sheet, which would also keep the
// bars' fonts from reaching their controls and costs start-up time.
class FlatBarStyle : public QProxyStyle {
public:
    // Returns 0 for the four bar metrics and leaves the rest to the proxied style. Qt does not
    // hand setStyle down to child widgets, so the controls on a bar keep the application's style.
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        switch (metric) {
            case PM_ToolBarFrameWidth:
            case PM_ToolBarItemMargin:
            case PM_ToolBarItemSpacing:
            case PM_ToolBarHandleExtent:
                return 0;
            default:
                return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        // With the panel skipped, the bar shows just the fill that createBar turns on with
        // setAutoFillBackground.
        if (element == PE_PanelToolBar) return;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_ToolBar) return;
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

// addWidget makes the bar the owner of each widget and places it after the previous one, so the
// order of the list is the order on screen.
void addToBar(QToolBar* bar, std::initializer_list<QWidget*> widgets) {
    for (QWidget* widget : widgets) bar->addWidget(widget);
}

// Controls on the bar inherit its font unless they set their own, as ComboBox1 does with 12 on a
// bar of 14.
QToolBar* createBar(const QString& name, int height, const QFont& font, QWidget* parent) {
    // Shared by every bar of every window; a style does not belong to the widgets using it.
    static QStyle* const flatBarStyle = new FlatBarStyle;
    auto* bar = new QToolBar(parent);
    bar->setObjectName(name);
    bar->setStyle(flatBarStyle);
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setFixedHeight(height);
    // Opaque: the clock's and the slider's repaints while playing stop at the bar instead of
    // repainting the window behind it twenty times a second.
    bar->setAutoFillBackground(true);
    bar->setFont(font);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->layout()->setSpacing(0);
    bar->layout()->setContentsMargins(0, 0, 0, 0);
    return bar;
}

Label3D* createSectionLabel(const QString& name, const QString& caption, QSize size) {
    auto* label = new Label3D(caption);
    label->setObjectName(name);
    label->setFixedSize(size);
    label->setFont(layoutFont(kSongTi, 14));
    return label;
}

// The caller gives only the horizontal alignment; vertical centring is added here. The plain
// format is set before the text, so a caption is not taken for markup.
QLabel* createPlainLabel(const QString& name, const QString& caption, QSize size,
                         Qt::Alignment alignment) {
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setText(caption);
    label->setObjectName(name);
    label->setFixedSize(size);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setAutoFillBackground(true);
    return label;
}

// Made on its bar, so the box has the bar's font from the start instead of laying its text out
// again when the bar adopts it.
ByteLineEdit* createBox(const QString& name, QSize size, QLabel* buddy, QToolBar* bar) {
    auto* box = new ByteLineEdit(bar);
    box->setObjectName(name);
    box->setFixedSize(size);
    // The label's caption becomes the box's accessible name, so the label must have its text
    // before the box is made.
    box->setAccessibleName(buddy->text());
    buddy->setBuddy(box);
    return box;
}

GlyphButton* createButton(const QString& name, Glyph glyph, const QString& hint, QSize size) {
    auto* button = new GlyphButton(glyph, hint, size);
    button->setObjectName(name);
    return button;
}

}  // namespace

// Members are built in the order the class declares them, whatever the order here, so files_,
// converter_ and notices_ exist before session_ is handed them. The callback given to notices_
// shows the session, which needs the controls made in the body below.
TForm1::TForm1(AudioPlayer& player, AppDialogs& dialogs, QWidget* parent)
    : QMainWindow(parent),
      notices_(dialogs, [this] { showSession(); }),
      songTags_(songTagsSource()),
      session_(player, files_, notices_, converter_),
      player_(player),
      dialogs_(dialogs),
      stripHeight_(kDefaultStripHeight) {
    session_.useSongTags(songTags_);
    setObjectName(QStringLiteral("Form1"));
    // The mark shows while the lyrics have changes not saved.
    setWindowTitle(QStringLiteral("Tunemark V" TUNEMARK_VERSION "[*]"));
    setFont(layoutFont(kMsSansSerif, kWindowFontPixels));
    // Without this Qt sends the window no drag or drop events, and dragEnterEvent and dropEvent
    // would not run.
    setAcceptDrops(true);

    auto* client = new QWidget(this);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    createSongBar();
    createBannerBar();
    createLyricsBar();
    createInfoBar();
    StringGrid1 = new LyricsGrid(session_.document(), client);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setFont(layoutFont(kSongTi, 12));
    StringGrid1->setAccessibleName(tr("歌词"));
    // Top to bottom on screen, which is not the order of the names: the banner bar, ToolBar4,
    // stands second. The heights are 28, 36, 26 and 27 pixels.
    for (QWidget* bar : {static_cast<QWidget*>(ToolBar1), static_cast<QWidget*>(ToolBar4),
                         static_cast<QWidget*>(ToolBar2), static_cast<QWidget*>(ToolBar3)}) {
        column->addWidget(bar);
    }
    // Must run before the next line: stripSplitter has no value until this call sets it. The
    // splitter has the only stretch factor in the column, so it takes the height the fixed bars
    // leave. With the banner hidden, the bars use 28 + 26 + 27 = 81 of the 450 pixels and the
    // status bar 19, which leaves about 350.
    createWaveformStrip();
    column->addWidget(stripSplitter, 1);
    setCentralWidget(client);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(19);
    StatusBar1->setSizeGripEnabled(true);
    auto* statusText = new QLabel;
    statusText->setTextFormat(Qt::PlainText);
    statusText->setText(tr("提示：播放歌曲时，单击歌词前的时间标签，可将当前时间添加至时间标签。"));
    statusText->setObjectName(QStringLiteral("StatusBar1Panel"));
    // Added as a widget instead of with showMessage, so the hint comes back after a temporary
    // message has covered it.
    StatusBar1->addWidget(statusText, 1);
    setStatusBar(StatusBar1);

    recovery_ = new RecoveryKeeper(session_, core::defaultRecoveryFolder(), this);
    createTimers();
    connectInputs();
    // Has to stay ahead of connectEvents: Qt calls the slots of a signal in the order they were
    // connected.
    connectFollowAlong();
    connectEvents();
    createGridCommands();
    createWindowKeys();
    // The first showing waits until the controls, timers and menu actions exist.
    showSession();

    // The grid comes first in the tab order, so typing goes into the lyrics at once.
    setTabOrder(StringGrid1, ComboBox1);
    StringGrid1->setFocus();

    resize(kClientSize);
    move(kWindowPosition);
}

TForm1::~TForm1() {
    // The grid shows the session's document and may still write to it while it goes (an open
    // editor commits, which shows the session again): it goes first, while the session and the
    // recovery keeper are whole, so that commit is kept too.
    delete takeCentralWidget();
    // Closed without a question (the desktop ended the session): the lyrics stay recoverable.
    const bool discarded = discardedRevision_ == session_.document().revision();
    // An empty discardedRevision_ equals no revision, so without a discard unsaved lyrics are
    // written. A discard counts for one revision only: if the user discarded revision 7 and the
    // editor's commit above made it 8, the lyrics are written after all.
    if (session_.hasUnsavedChanges() && !discarded) {
        recovery_->writeNow();
    } else {
        recovery_->finish();
    }
    // Left to its parent, the keeper would be deleted in the QObject destructor, after session_,
    // which it was given, is already gone.
    delete recovery_;
    recovery_ = nullptr;
}

void TForm1::createSongBar() {
    ToolBar1 = createBar(QStringLiteral("ToolBar1"), 28, layoutFont(kSongTi, 14), this);
    const QSize button(30, 22);
    epLabel1 = createSectionLabel(QStringLiteral("epLabel1"), tr(" MP3设置  "), {65, 22});
    ComboBox1 = new SongListBox(ToolBar1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setFixedSize(176, 22);
    ComboBox1->setFont(layoutFont(kSongTi, 12));
    ComboBox1->setAccessibleName(tr("歌曲列表"));
    // In an editable combo box the focus sits in the inner line edit, so that needs the accessible
    // name as well.
    ComboBox1->lineEdit()->setAccessibleName(tr("歌曲列表"));
    epEfTrBtn1 = createButton(QStringLiteral("epEfTrBtn1"), Glyph::OpenFolder, tr("打开"), button);
    SpeedButton1 = createSpacer(8, 22);
    epEfTrBtn2 = createButton(QStringLiteral("epEfTrBtn2"), Glyph::Play, tr("播放"), button);
    epEfTrBtn3 = createButton(QStringLiteral("epEfTrBtn3"), Glyph::Stop, tr("停止"), button);
    epEfTrBtn4 = createButton(QStringLiteral("epEfTrBtn4"), Glyph::Pause, tr("暂停"), button);
    epEfTrBtn6 =
        createButton(QStringLiteral("epEfTrBtn6"), Glyph::PreviousSong, tr("上一曲"), button);
    epEfTrBtn5 = createButton(QStringLiteral("epEfTrBtn5"), Glyph::Back, tr("退后5秒"), button);
    epEfTrBtn7 = createButton(QStringLiteral("epEfTrBtn7"), Glyph::Forward, tr("前进5秒"), button);
    epEfTrBtn8 = createButton(QStringLiteral("epEfTrBtn8"), Glyph::NextSong, tr("下一曲"), button);
    SpeedButton2 = createSpacer(16, 22);
    epBMPSlider1 = new PositionSlider;
    epBMPSlider1->setObjectName(QStringLiteral("epBMPSlider1"));
    epBMPSlider1->setFixedSize(140, 22);
    epBMPSlider1->setEnabled(false);
    epBMPSlider1->setAccessibleName(tr("播放位置"));
    epLabel3 = createSectionLabel(QStringLiteral("epLabel3"), QString(), {65, 22});
    epLabel3->setAccessibleDescription(tr("歌曲总长"));
    // This list sets the places on the bar, not the numbers in the names: epEfTrBtn6 (previous
    // song) stands before epEfTrBtn5 (back 5 seconds).
    addToBar(ToolBar1, {epLabel1, ComboBox1, epEfTrBtn1, SpeedButton1, epEfTrBtn2, epEfTrBtn3,
                        epEfTrBtn4, epEfTrBtn6, epEfTrBtn5, epEfTrBtn7, epEfTrBtn8, SpeedButton2,
                        epBMPSlider1, epLabel3});
}

void TForm1::createBannerBar() {
    ToolBar4 = createBar(QStringLiteral("ToolBar4"), 36, layoutFont(kSongTi, 14), this);
    Label1 = new LyricBanner;
    Label1->setObjectName(QStringLiteral("Label1"));
    // Lyrics are shown as written: a line like "<i>la</i>" is text, not markup.
    Label1->setTextFormat(Qt::PlainText);
    Label1->setFixedSize(713, 36);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(layoutFont(kSongTi, 14));
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    Label1->setPalette(palette);
    // On a bar the label would take the bar's button-text colour instead of its blue.
    Label1->setForegroundRole(QPalette::WindowText);
    Label1->setAccessibleDescription(tr("歌词预览"));
    addToBar(ToolBar4, {Label1});
    // An explicit hide survives the showing of the parent window, so the banner stays away until
    // it is shown by name, and the column gives its 36 pixels to the splitter meanwhile.
    ToolBar4->hide();
    // Takes Label1 by reference, so the label has to be made first.
    bannerWipe_ = new BannerWipe(*Label1, player_, session_.state(), this);
}

void TForm1::createLyricsBar() {
    ToolBar2 = createBar(QStringLiteral("ToolBar2"), 26, layoutFont(kSongTi, 12), this);
    const QSize button(30, 20);
    epLabel2 = createSectionLabel(QStringLiteral("epLabel2"), tr("歌词设置 "), {65, 20});
    epShadowLabel1 =
        createPlainLabel(QStringLiteral("epShadowLabel1"), tr("当前时间"), {56, 20}, Qt::AlignLeft);
    Edit1 = createBox(QStringLiteral("Edit1"), {120, 20}, epShadowLabel1, ToolBar2);
    SpeedButton3 = createSpacer(38, 20);
    epEfTrBtn9 = createButton(QStringLiteral("epEfTrBtn9"), Glyph::OpenFolder, tr("打开"), button);
    epEfTrBtn10 = createButton(QStringLiteral("epEfTrBtn10"), Glyph::Save, tr("保存"), button);
    epEfTrBtn11 =
        createButton(QStringLiteral("epEfTrBtn11"), Glyph::InsertLine, tr("后插一行"), button);
    epEfTrBtn12 =
        createButton(QStringLiteral("epEfTrBtn12"), Glyph::DeleteLine, tr("删除当前行"), button);
    SpeedButton4 = createSpacer(30, 20);
    epEfTrBtn13 = createButton(QStringLiteral("epEfTrBtn13"), Glyph::Help, tr("帮助"), button);
    epEfTrBtn14 = createButton(QStringLiteral("epEfTrBtn14"), Glyph::Exit, tr("退出"), button);
    addToBar(ToolBar2, {epLabel2, epShadowLabel1, Edit1, SpeedButton3, epEfTrBtn9, epEfTrBtn10,
                        epEfTrBtn11, epEfTrBtn12, SpeedButton4, epEfTrBtn13, epEfTrBtn14});
}

// Each label is made before its box, because createBox reads the label's text and sets the box as
// its buddy.
void TForm1::createInfoBar() {
    ToolBar3 = createBar(QStringLiteral("ToolBar3"), 27, layoutFont(kSongTi, 12), this);
    epShadowLabel2 = createPlainLabel(QStringLiteral("epShadowLabel2"), tr("歌曲名称"), {57, 20},
                                      Qt::AlignRight);
    Edit2 = createBox(QStringLiteral("Edit2"), {121, 20}, epShadowLabel2, ToolBar3);
    epShadowLabel3 =
        createPlainLabel(QStringLiteral("epShadowLabel3"), tr("演唱者"), {48, 20}, Qt::AlignRight);
    Edit3 = createBox(QStringLiteral("Edit3"), {121, 20}, epShadowLabel3, ToolBar3);
    epShadowLabel4 = createPlainLabel(QStringLiteral("epShadowLabel4"), tr("专辑名称"), {62, 20},
                                      Qt::AlignRight);
    Edit4 = createBox(QStringLiteral("Edit4"), {121, 20}, epShadowLabel4, ToolBar3);
    epShadowLabel5 =
        createPlainLabel(QStringLiteral("epShadowLabel5"), tr("偏移"), {37, 20}, Qt::AlignRight);
    Edit5 = createBox(QStringLiteral("Edit5"), {45, 20}, epShadowLabel5, ToolBar3);
    epShadowLabel6 =
        createPlainLabel(QStringLiteral("epShadowLabel6"), tr("毫秒"), {53, 20}, Qt::AlignLeft);
    // The one button here with a caption instead of a glyph. Its long hint goes in as the tooltip
    // text, and the caption is set separately below.
    epEfTrBtn15 =
        createButton(QStringLiteral("epEfTrBtn15"), Glyph::None,
                     tr("把歌曲总时间均匀分配到各时间标签，如未分配，请再单击一次"), {96, 20});
    epEfTrBtn15->setText(tr("均匀分配时间"));
    epEfTrBtn15->setAccessibleName(epEfTrBtn15->text());
    // Read back from the tooltip, so the hint is written in one place and assistive tools get the
    // same words.
    epEfTrBtn15->setAccessibleDescription(epEfTrBtn15->toolTip());
    // The widths given above add up to 761 of the window's 787 pixels. A caption widened by more
    // than the remaining 26 would make the tool bar move its last controls into its extension
    // menu.
    addToBar(ToolBar3, {epShadowLabel2, Edit2, epShadowLabel3, Edit3, epShadowLabel4, Edit4,
                        epShadowLabel5, Edit5, epShadowLabel6, epEfTrBtn15});
}

// Gives the timers their intervals but starts none of them. They must exist before connectEvents,
// which connects their timeouts.
void TForm1::createTimers() {
    const auto makeTimer = [this](const QString& name, int interval) {
        auto* timer = new QTimer(this);
        timer->setObjectName(name);
        timer->setInterval(interval);
        return timer;
    };
    Timer1 = makeTimer(QStringLiteral("Timer1"), 50);
    Timer2 = makeTimer(QStringLiteral("Timer2"), 100);
    Timer4 = makeTimer(QStringLiteral("Timer4"), 300);
}

void TForm1::connectEvents() {
    // Pairs each button with its handler, so a new button needs one row here to be connected and
    // guarded like the others.
    const std::pair<GlyphButton*, void (TForm1::*)()> buttons[] = {
        {epEfTrBtn1, &TForm1::epEfTrBtn1Click},   {epEfTrBtn2, &TForm1::epEfTrBtn2Click},
        {epEfTrBtn3, &TForm1::epEfTrBtn3Click},   {epEfTrBtn4, &TForm1::epEfTrBtn4Click},
        {epEfTrBtn5, &TForm1::epEfTrBtn5Click},   {epEfTrBtn6, &TForm1::epEfTrBtn6Click},
        {epEfTrBtn7, &TForm1::epEfTrBtn7Click},   {epEfTrBtn8, &TForm1::epEfTrBtn8Click},
        {epEfTrBtn9, &TForm1::epEfTrBtn9Click},   {epEfTrBtn10, &TForm1::epEfTrBtn10Click},
        {epEfTrBtn11, &TForm1::epEfTrBtn11Click}, {epEfTrBtn12, &TForm1::epEfTrBtn12Click},
        {epEfTrBtn13, &TForm1::epEfTrBtn13Click}, {epEfTrBtn14, &TForm1::epEfTrBtn14Click},
        {epEfTrBtn15, &TForm1::epEfTrBtn15Click},
    };
    for (const auto& [button, handler] : buttons) {
        connect(button, &QToolButton::clicked, this, guarded(handler));
    }
    connect(ComboBox1, &SongListBox::changed, this, guarded(&TForm1::ComboBox1Change));
    connect(epBMPSlider1, &PositionSlider::changed, this, guarded(&TForm1::epBMPSlider1Change));
    connect(epBMPSlider1, &PositionSlider::clicked, this, guarded(&TForm1::epBMPSlider1Click));
    // guarded() wraps commands without arguments, so the kind of choice is captured in an inner
    // lambda, and the wrapped command is called at once by the trailing parentheses.
    connect(StringGrid1, &LyricsGrid::cellChosen, this,
            [this](core::CellChoice how) { guarded([this, how] { StringGrid1Click(how); })(); });
    connect(StringGrid1, &LyricsGrid::stampKeyPressed, this, guarded(&TForm1::stampAndMoveDown));
    connect(StringGrid1, &LyricsGrid::editEnded, this, guarded(&TForm1::cellEditEnded));
    connect(Timer1, &QTimer::timeout, this, guarded(&TForm1::Timer1Timer));
    connect(Timer2, &QTimer::timeout, this, guarded(&TForm1::Timer2Timer));
    connect(Timer4, &QTimer::timeout, this, guarded(&TForm1::Timer4Timer));
}

// Qt sends a show event each time the window is shown again, for example after being minimized;
// shown_ limits FormShow, which writes the header captions, to the first.
void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shown_) return;
    // Set before FormShow runs, so a show event that arrives while its error box is open, or after
    // it failed, does not run it again.
    shown_ = true;
    runGuarded(dialogs_, [this] { FormShow(); });
}
