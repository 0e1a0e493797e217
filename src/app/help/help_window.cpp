#include "app/help/help_window.h"

#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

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

QLabel* placeLabel(QWidget* parent, const QString& name, const QString& text, QRect geometry,
                   const QFont& font, const QColor& colour = {}) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setFont(font);
    if (colour.isValid()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
    }
    return label;
}

}  // namespace

QString TForm2::mailtoAddress() {
    return QStringLiteral("mailto:") + maker::kEmails.join(QLatin1Char(','));
}

QString TForm2::homePageAddress() {
    return maker::kHomePage;
}

TForm2::TForm2(AppDialogs& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      dialogs_(dialogs) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(tr("Tunemark 帮助"));
    setFont(layoutFont(kSongTi, 14));
    setModal(true);
    openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    createAboutPage();
    createContactPage();
    createHelpPage();
    PageControl1->setCurrentIndex(0);
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(PageControl1);

    resize(356, 226);
    move(149, 109);
}

void TForm2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (labelsSized_) return;
    labelsSized_ = true;
    // The labels' sizes follow their texts, so that a font with taller lines or wider letters
    // than the layout's cuts nothing off; Label10 alone keeps a fixed size. Measuring loads the
    // fonts, so it waits for the first showing instead of holding up the start.
    for (QGroupBox* group : {GroupBox1, GroupBox3}) {
        for (QLabel* label : group->findChildren<QLabel*>()) {
            if (label != Label10) label->adjustSize();
        }
    }
}

void TForm2::createAboutPage() {
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    GroupBox1 = new QGroupBox(TabSheet1);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 8, 321, 177);
    Label8 = placeLabel(GroupBox1, QStringLiteral("Label8"), QStringLiteral("Tunemark"),
                        {16, 17, 158, 21}, layoutFont(kSongTi, 21, true), QColor(255, 0, 0));
    Label10 =
        placeLabel(GroupBox1, QStringLiteral("Label10"), QStringLiteral("V" TUNEMARK_VERSION),
                   {179, 25, 38, 14}, layoutFont(kSongTi, 14, false, true), QColor(0, 0, 128));
    Label11 = placeLabel(GroupBox1, QStringLiteral("Label11"), maker::kPersonalName,
                         {153, 64, 60, 19}, layoutFont(kKaiTi, 19), QColor(128, 0, 0));
    Label12 = placeLabel(GroupBox1, QStringLiteral("Label12"), maker::kOrganisation,
                         {93, 112, 168, 24}, layoutFont(kLiShu, 24), QColor(0, 0, 255));
    Label13 = placeLabel(GroupBox1, QStringLiteral("Label13"), QStringLiteral("2006.4"),
                         {219, 146, 42, 14}, font());
    PageControl1->addTab(TabSheet1, tr("关于..."));
}

void TForm2::createContactPage() {
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    GroupBox3 = new QGroupBox(TabSheet3);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    GroupBox3->setGeometry(3, 8, 340, 185);
    const QFont plain = font();
    Label9 = placeLabel(GroupBox3, QStringLiteral("Label9"),
                        tr("详细地址：") + maker::kPostalAddress, {8, 24, 308, 14}, plain);
    Label14 = placeLabel(GroupBox3, QStringLiteral("Label14"), tr("邮政编码：") + maker::kPostcode,
                         {8, 48, 112, 14}, plain);
    Label15 =
        placeLabel(GroupBox3, QStringLiteral("Label15"), tr("电子邮件："), {8, 80, 70, 14}, plain);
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
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setAccessibleName(tr("帮助"));
    Memo1->setPlainText(tr(kHelpText));
    PageControl1->addTab(TabSheet4, tr("帮 助"));
}

void TForm2::navigate(const QUrl& url) {
    if (!openUrl(url)) {
        throw std::runtime_error("No program is set up to open " + url.toString().toStdString());
    }
}

void TForm2::runLink(void (TForm2::*handler)()) {
    runGuarded(dialogs_, [this, handler] { (this->*handler)(); });
}

void TForm2::Label16Click() {
    navigate(QUrl(mailtoAddress()));
}

void TForm2::Label18Click() {
    navigate(QUrl(homePageAddress()));
}
