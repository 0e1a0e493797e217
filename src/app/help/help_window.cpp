/*
 * Builds a modal dialog of three tabs and opens its mail and home page links. The constructor sets
 * the font and creates the tab widget, on which the three page functions then rely. The first
 * showing fits the labels to their texts. A link's click passes through runLink to its handler and
 * on to navigate, which throws when openUrl reports failure, so the error reaches the guard in
 * runLink. The long help texts are marked for translation here and looked up only when the help
 * page is built.
 */
#include "app/help/help_window.h"

#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "app/error_guard.h"
#include "app/fonts.h"
#include "app/help/maker_info.h"
#include "app/widgets/link_label.h"

namespace {

// One translatable text; its lines are broken where the help page breaks them.
const char* const kHelpText =
    QT_TRANSLATE_NOOP("TForm2",
                      "一、使用说明\n"
                      "\n"
                      "1. 获取普通歌词：普通歌词指的是没有时间标签的歌词，可\n"
                      "以从网络搜索获得，也可以用记事本手工录入。\n"
                      "2. 转换为TXT格式：如果所得到的歌词格式不是TXT格式，也\n"
                      "不是LRC格式，则可以用复制粘贴的方法，将歌词复制到记事\n"
                      "本中，将其转换为TXT格式。\n"
                      "3. 编辑LRC歌词：运行本软件，首先打开MP3文件，再打开对\n"
                      "应的歌词文件（TXT或LRC格式）。单击“播放”按钮，开始播\n"
                      "放歌曲，播放歌曲时，在相应的时间标签上单击，即可将当前\n"
                      "时间添加至时间标签。歌曲播放完毕后，此时单击时间标签，\n"
                      "不会将当前时间添加至时间标签，这样可以修改有错误的时间\n"
                      "标签。\n"
                      "4. 保存LRC歌词：保存歌词时，单击“保存”按钮，会弹出另\n"
                      "存为对话框，在该对话框中，请直接单击“保存”按钮，该软\n"
                      "件自动以MP3歌曲的文件名作为歌词的文件名，并且保存的位\n"
                      "置与原MP3歌曲的位置一致。\n"
                      "5. 使用LRC歌词：重新单击“播放”按钮，该软件会自动调用\n"
                      "LRC歌词文件将歌词播放出来，此时可观察所编写的LRC歌词是\n"
                      "否准确，如果是出现时间整体的偏移，可在“偏移”输入框中\n"
                      "输入偏移量（单位为毫秒），输入正值，表示时间往后偏移；\n"
                      "输入负值，表示时间往前偏移。\n"
                      "6. 歌词文件的编码：本软件可打开UTF-8、GB18030（GBK）\n"
                      "和带字节顺序标记的UTF-16编码的歌词文件。UTF-16编码的\n"
                      "文件打开后按UTF-8编码显示，保存时也以UTF-8编码写入。");

// The keys and the grid's context menu, after the instructions: a text of its own, so that
// each translates on its own.
const char* const kKeysText =
    QT_TRANSLATE_NOOP("TForm2",
                      "二、键盘操作\n"
                      "\n"
                      "以下按键在表格获得焦点、没有单元格正在编辑时有效。播放\n"
                      "歌曲时，时间已到的最后一行以浅色背景显示。\n"
                      "1. 空格键：播放歌曲时，将当前时间添加至当前行、当前列\n"
                      "的时间标签（当前列为歌词列时添加至“时间标签1”），然后\n"
                      "当前单元格下移一行，不再添加时间。未播放时，空格键与以\n"
                      "前一样开始编辑单元格。\n"
                      "2. 字符键：播放歌曲时不起作用，不会开始编辑单元格，以\n"
                      "免误改时间标签（F2、回车键和双击仍可编辑）。未播放时，\n"
                      "按字符键即开始编辑单元格。\n"
                      "3. Ctrl+空格键、多媒体键“播放/暂停”：暂停或继续播放。\n"
                      "4. Ctrl+←、Ctrl+→：后退、前进5秒。后退后，歌词横幅重新\n"
                      "显示重放部分的歌词。\n"
                      "5. Alt+←、Alt+→：将当前行、当前列的时间标签提前、推后\n"
                      "10毫秒；同时按住Shift键为100毫秒。时间标签保持原来的格\n"
                      "式，时间不会小于0。\n"
                      "6. Ctrl+回车键：从当前行播放，即从该行第一个时间标签之\n"
                      "前2秒开始（最早从0开始）；该行没有时间标签时，以上方最\n"
                      "近的有时间标签的行为准；没有歌曲在播放时，先播放当前歌\n"
                      "曲。\n"
                      "7. Ctrl+Z：撤销；Ctrl+Shift+Z、Ctrl+Y：重做。\n"
                      "\n"
                      "三、右键菜单\n"
                      "\n"
                      "在表格上单击右键，菜单中有上述各命令，并标有快捷键：\n"
                      "添加时间标签（空格键）、暂停/继续（Ctrl+空格键）、\n"
                      "退后5秒（Ctrl+←）、前进5秒（Ctrl+→）、\n"
                      "时间标签提前10毫秒（Alt+←）、推后10毫秒（Alt+→）、\n"
                      "提前100毫秒（Shift+Alt+←）、推后100毫秒（Shift+Alt+→）、\n"
                      "从当前行播放（Ctrl+回车键）、撤销（Ctrl+Z）、\n"
                      "重做（Ctrl+Shift+Z、Ctrl+Y）。另有：\n"
                      "全部平移…：在弹出的对话框中输入毫秒数（可为负数），所\n"
                      "有时间标签一起平移该值；小于0的时间记为0。\n"
                      "0.5×、0.6×、0.75×、0.9×、1×：播放速度，放慢时音调不\n"
                      "变（Ctrl+↑加快，Ctrl+↓减慢）。\n"
                      "校准反应时间…：播放一段节拍声，每听到一声按一次空格键，\n"
                      "测出的反应时间会从此后添加的每个时间标签中减去。");

// The window's own keys and the cell editor's, after the context menu.
const char* const kWindowKeysText =
    QT_TRANSLATE_NOOP("TForm2",
                      "四、其他按键\n"
                      "\n"
                      "以下按键在主窗口中随时有效，正在编辑单元格时也有效：\n"
                      "Ctrl+O：打开歌词；Ctrl+Shift+O：打开歌曲；Ctrl+S：保存\n"
                      "歌词；F1：帮助；Ctrl+Q：退出。\n"
                      "在表格中，Tab键、Shift+Tab键移到下一个、上一个单元格；\n"
                      "Ctrl+Tab、Ctrl+Shift+Tab将焦点移出表格，移到下一个、上\n"
                      "一个控件。\n"
                      "正在编辑单元格时：回车键结束编辑；Esc键取消编辑，单元格\n"
                      "恢复为开始编辑前的内容；Ctrl+回车键结束编辑并从当前行播\n"
                      "放。");

// The keys of word timing, after the other keys.
const char* const kWordKeysText =
    QT_TRANSLATE_NOOP("TForm2",
                      "五、逐字计时\n"
                      "\n"
                      "Ctrl+K（或右键菜单中的“逐字计时”）打开或关闭逐字计时，打\n"
                      "开时状态栏显示“逐字计时”。当前行的歌词逐字显示，下一个\n"
                      "要添加时间的字前标有“▸”。以下按键在表格获得焦点、没有单\n"
                      "元格正在编辑时有效，只用于逐字计时：\n"
                      "1. 空格键：播放歌曲时，将当前时间添加至下一个字（“时间\n"
                      "标签1”为空时一并填入）；最后一个字之后再按，添加该行的\n"
                      "结束时间，然后当前单元格下移一行。\n"
                      "2. Ctrl+J：将当前字与下一个字合并；Ctrl+Shift+J：将合并\n"
                      "的字重新拆开。\n"
                      "3. Alt+↑、Alt+↓：选择上一个、下一个字。\n"
                      "4. Alt+←、Alt+→：将当前字的时间（在行尾时为该行的结束时\n"
                      "间）提前、推后10毫秒；同时按住Shift键为100毫秒。\n"
                      "每次更改都可用Ctrl+Z撤销。播放歌曲时，时间已到的最后一行\n"
                      "中正在演唱的字以高亮显示。");

// The waveform strip and the audition keys, after word timing.
const char* const kStripText =
    QT_TRANSLATE_NOOP("TForm2",
                      "六、波形条\n"
                      "\n"
                      "Ctrl+Shift+W（或右键菜单中的“波形条”）显示或隐藏表格上方\n"
                      "的波形条；拖动它与表格之间的分隔条可调整高度。波形条显示\n"
                      "歌曲的波形、播放位置和每行第一个时间标签的标记（标有该行\n"
                      "的前几个词），逐字计时时也显示各字的标记。当前行的标记以\n"
                      "红色显示。\n"
                      "1. 单击波形：跳到该处播放。\n"
                      "2. 单击标记：该行成为当前行。拖动标记：修改其时间标签，\n"
                      "精度为0.01秒时以10毫秒为单位，为0.001秒时以1毫秒为单位；\n"
                      "可用Ctrl+Z撤销。\n"
                      "3. Ctrl+滚轮：放大、缩小，从整首歌曲到约2秒；滚轮：左右\n"
                      "移动。播放时波形条随播放位置翻页，手动移动后3秒内不跟随。\n"
                      "4. Ctrl+[、Ctrl+]：试听当前时间标签之前、之后的500毫秒，\n"
                      "然后暂停（在表格中有效；逐字计时时为当前字的时间）。");

// Makes a label at a fixed place inside its parent, which owns it. Without a colour argument the
// default QColor is invalid, and the label keeps the palette it inherits. The size given in the
// geometry is provisional for the labels that showEvent measures again; the position stays unless
// the text runs over the group box's edge.
QLabel* placeLabel(QWidget* parent, const QString& name, const QString& text, QRect geometry,
                   const QFont& font, const QColor& colour = {}) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setFont(font);
    if (colour.isValid()) {
        // A changed copy is set back, since palette() gives no way to alter the label's own; only
        // the text's colour differs from the inherited palette.
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
    }
    return label;
}

}  // namespace

// Addresses in a mailto link are separated by commas, so two addresses a and b give mailto:a,b.
// The contact page joins the same list with semicolons, for reading only; its label's text is
// therefore not usable as the link.
QString TForm2::mailtoAddress() {
    return QStringLiteral("mailto:") + maker::kEmails.join(QLatin1Char(','));
}

QString TForm2::homePageAddress() {
    return maker::kHomePage;
}

// The order matters: the font comes before the pages, because some labels copy it through font(),
// and PageControl1 comes before them too, because each page function ends by adding its tab to it.
// The window flags are listed one by one so that the title bar asks for a caption, a system menu
// and a close button, and for no minimise or maximise button.
TForm2::TForm2(AppDialogs& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      dialogs_(dialogs) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(tr("Tunemark 帮助"));
    setFont(layoutFont(kSongTi, 14));
    setModal(true);
    // Set as a replaceable function, and read at each click rather than stored in the connections,
    // so a replacement made after construction takes effect.
    openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    createAboutPage();
    createContactPage();
    createHelpPage();
    PageControl1->setCurrentIndex(0);
    // The tab widget follows the window's size, with no margin around it. The group boxes on the
    // first two pages are in no layout, so they keep their place and size when the window grows.
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(PageControl1);

    resize(356, 226);
    move(149, 109);
}

// Runs on every showing, but the measuring happens once: closing only hides the window, and
// labelsSized_ keeps later showings from doing the work again.
void TForm2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (labelsSized_) return;
    labelsSized_ = true;
    // The labels' sizes follow their texts, so that a font with taller lines or wider letters
    // than the layout's cuts nothing off; Label10 alone keeps a fixed size. Measuring loads the
    // fonts, so it waits for the first showing instead of holding up the start.
    // A label that a longer text (a translation) pushes past the group box's edge moves left
    // as far as it must, so that the box does not cut it off.
    for (QGroupBox* group : {GroupBox1, GroupBox3}) {
        // The contents rectangle is in the group box's own coordinates, as are its labels'
        // geometries, so the two right edges can be compared directly.
        const int right = group->contentsRect().right();
        // The search also finds the two link labels, since they are QLabels too; a label added to
        // either box later is sized without any change here.
        for (QLabel* label : group->findChildren<QLabel*>()) {
            if (label == Label10) continue;
            // Must come before the overflow is worked out, which depends on the new width. The
            // label's top left corner stays where it was.
            label->adjustSize();
            const int overflow = label->geometry().right() - right;
            // With the box's edge at 310 and a label from x 93 to 330, the overflow is 20 and the
            // label moves to 73. The position stops at 0, so a text wider than the box loses its
            // end rather than its beginning.
            if (overflow > 0) label->move(std::max(0, label->x() - overflow), label->y());
        }
    }
}

// Fills the first tab. The page starts without a parent, and addTab at the end hands it to the tab
// widget, which then owns it and all its labels.
void TForm2::createAboutPage() {
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    GroupBox1 = new QGroupBox(TabSheet1);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 8, 321, 177);
    Label8 = placeLabel(GroupBox1, QStringLiteral("Label8"), QStringLiteral("Tunemark"),
                        {16, 17, 158, 21}, layoutFont(kSongTi, 21, true), QColor(255, 0, 0));
    // The version macro has to be a string literal, as it is joined to the "V" at compile time.
    Label10 =
        placeLabel(GroupBox1, QStringLiteral("Label10"), QStringLiteral("V" TUNEMARK_VERSION),
                   {179, 25, 38, 14}, layoutFont(kSongTi, 14, false, true), QColor(0, 0, 128));
    // tr looks the text up in this class's context, TForm2, which is the context the maker's
    // constants are marked with; under another context no translation would be found.
    Label11 = placeLabel(GroupBox1, QStringLiteral("Label11"), tr(maker::kPersonalName),
                         {153, 64, 60, 19}, layoutFont(kKaiTi, 19), QColor(128, 0, 0));
    Label12 = placeLabel(GroupBox1, QStringLiteral("Label12"), tr(maker::kOrganisation),
                         {93, 112, 168, 24}, layoutFont(kLiShu, 24), QColor(0, 0, 255));
    Label13 = placeLabel(GroupBox1, QStringLiteral("Label13"), QStringLiteral("2006.4"),
                         {219, 146, 42, 14}, font());
    PageControl1->addTab(TabSheet1, tr("关于..."));
}

// Fills the second tab: plain labels for the postal details, and a heading with a clickable label
// for each of the two links.
void TForm2::createContactPage() {
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    GroupBox3 = new QGroupBox(TabSheet3);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    GroupBox3->setGeometry(3, 8, 340, 185);
    const QFont plain = font();
    // The heading and the address are translated separately, so either can have a translation
    // without the other. The postcode below is a plain string and is shown as it is.
    Label9 = placeLabel(GroupBox3, QStringLiteral("Label9"),
                        tr("详细地址：") + tr(maker::kPostalAddress), {8, 24, 308, 14}, plain);
    Label14 = placeLabel(GroupBox3, QStringLiteral("Label14"), tr("邮政编码：") + maker::kPostcode,
                         {8, 48, 112, 14}, plain);
    Label15 =
        placeLabel(GroupBox3, QStringLiteral("Label15"), tr("电子邮件："), {8, 80, 70, 14}, plain);
    // Kept in a local LinkLabel pointer because the activated signal belongs to that class, while
    // the member Label16 is only a QLabel pointer. The home page link does the same.
    auto* mailLink = new LinkLabel(maker::kEmails.join(QLatin1Char(';')), plain, GroupBox3);
    connect(mailLink, &LinkLabel::activated, this, [this] { runLink(&TForm2::Label16Click); });
    Label16 = mailLink;
    Label16->setObjectName(QStringLiteral("Label16"));
    Label16->setGeometry(79, 80, 252, 14);
    Label17 =
        placeLabel(GroupBox3, QStringLiteral("Label17"), tr("软件主页："), {8, 112, 70, 14}, plain);
    auto* homeLink = new LinkLabel(maker::kHomePage, plain, GroupBox3);
    connect(homeLink, &LinkLabel::activated, this, [this] { runLink(&TForm2::Label18Click); });
    Label18 = homeLink;
    Label18->setObjectName(QStringLiteral("Label18"));
    Label18->setGeometry(8, 128, 308, 14);
    PageControl1->addTab(TabSheet3, tr("联系方式"));
}

// Fills the third tab with one text box that grows with the page, unlike the fixed group boxes of
// the other two.
void TForm2::createHelpPage() {
    TabSheet4 = new QWidget;
    TabSheet4->setObjectName(QStringLiteral("TabSheet4"));
    Memo1 = new QPlainTextEdit(TabSheet4);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    auto* fill = new QVBoxLayout(TabSheet4);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(Memo1);
    Memo1->setFont(layoutFont(kSongTi, 12));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The texts have line breaks of their own; wrapping at the box's width comes on top, so a line
    // too long for the window continues below instead of needing a sideways scroll.
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setAccessibleName(tr("帮助"));
    const QString gap = QStringLiteral("\n\n");
    // The headings are numbered through the texts, from 一 in the first to 六 in the last, so the
    // texts must be joined in this order. The gap of two line breaks ends one text's last line and
    // leaves one empty line before the next heading.
    Memo1->setPlainText(tr(kHelpText) + gap + tr(kKeysText) + gap + tr(kWindowKeysText) + gap +
                        tr(kWordKeysText) + gap + tr(kStripText));
    PageControl1->addTab(TabSheet4, tr("帮 助"));
}

// Turns a refused link into an exception, so that callers need no return value to check. The
// message carries the link, which lets the user open it by hand.
void TForm2::navigate(const QUrl& url) {
    if (!openUrl(url)) {
        throw std::runtime_error("No program is set up to open " + url.toString().toStdString());
    }
}

// Takes the handler as a member pointer so that both links share one guard. The handlers
// themselves are public and unguarded: calling one directly lets navigate's exception through to
// the caller.
void TForm2::runLink(void (TForm2::*handler)()) {
    runGuarded(dialogs_, [this, handler] { (this->*handler)(); });
}

void TForm2::Label16Click() {
    navigate(QUrl(mailtoAddress()));
}

void TForm2::Label18Click() {
    navigate(QUrl(homePageAddress()));
}
