#include "app/application.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QProxyStyle>
#include <QSessionManager>
#include <QStyleOption>
#include <QTimer>
#include <exception>
#include <functional>

#include "app/app_dialogs.h"
#include "app/error_guard.h"
#include "app/fonts.h"
#include "app/help/help_window.h"
#include "app/main_window/main_window.h"
#include "app/qt_dialogs.h"
#include "app/settings.h"
#include "app/window_placement.h"
#include "core/songs/audio_player.h"

using namespace core;

namespace {

// A picture of the style's, read from its image file only when first drawn or measured.
class DeferredStyleIconEngine : public QIconEngine {
public:
    DeferredStyleIconEngine(const QStyle* style, QStyle::StandardPixmap which,
                            Qt::LayoutDirection direction)
        : style_(style), which_(which), direction_(direction) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }
    QIconEngine* clone() const override { return new DeferredStyleIconEngine(*this); }

private:
    const QIcon& icon() {
        if (!loaded_) {
            QStyleOption option;
            option.direction = direction_;
            icon_ = style_->standardIcon(which_, &option);
            loaded_ = true;
        }
        return icon_;
    }

    const QStyle* style_;
    QStyle::StandardPixmap which_;
    Qt::LayoutDirection direction_;
    QIcon icon_;
    bool loaded_ = false;
};

// Hints appear after the pointer has rested half a second.
class TunemarkStyle : public QProxyStyle {
public:
    // Every tool bar gets its overflow button's arrow when it is made, yet the window's bars
    // show it only when the window is narrowed below their width: read it when first needed,
    // not four times before the window first paints.
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (which == SP_ToolBarHorizontalExtensionButton ||
            which == SP_ToolBarVerticalExtensionButton) {
            const Qt::LayoutDirection direction =
                option != nullptr ? option->direction : QGuiApplication::layoutDirection();
            return QIcon(new DeferredStyleIconEngine(baseStyle(), which, direction));
        }
        return QProxyStyle::standardIcon(which, option, widget);
    }
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == QStyle::SH_ToolTip_WakeUpDelay) return 500;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Runs an action once, in the event loop's next turn after a window's first paint.
class FirstPaintWatch : public QObject {
public:
    static void afterFirstPaint(QWidget* window, std::function<void()> action) {
        window->installEventFilter(new FirstPaintWatch(window, std::move(action)));
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched == parent()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, parent(), std::move(action_));
            deleteLater();
        }
        return false;
    }

private:
    FirstPaintWatch(QWidget* window, std::function<void()> action)
        : QObject(window), action_(std::move(action)) {}

    std::function<void()> action_;
};

}  // namespace

void prepareApplication() {
    registerFontSubstitutions();
    useWindowFontWhereDefaultIsGeneric();
    QApplication::setStyle(new TunemarkStyle);
    QApplication::setApplicationName(QStringLiteral("Tunemark"));
    QApplication::setApplicationDisplayName(QString());
    QApplication::setDesktopFileName(QStringLiteral("tunemark"));
}

int runTunemark(const StartupParts& parts) {
    std::unique_ptr<AudioPlayer> player;
    std::unique_ptr<AppDialogs> dialogs;
    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm2> form2;
    try {
        player = parts.makePlayer();
        dialogs = parts.makeDialogs();
        form1 = std::make_unique<TForm1>(*player, *dialogs);
        if (auto* real = dynamic_cast<QtDialogs*>(dialogs.get()))
            real->setParentWindow(form1.get());
    } catch (const std::exception& error) {
        parts.reportStartupFailure(QString::fromUtf8(error.what()));
        return 1;
    }
    const std::unique_ptr<QSettings> settings = openSettings(parts.settingsFile);
    form1->setSettingsFile(parts.settingsFile);
    form1->session().setReactionTime(settings->value(setting::kReactionTimeMs, 0).toInt());
    form1->session().setSpeed(settings->value(setting::kPlaybackSpeed, 1.0).toDouble());
    form1->session().setTagPrecision(keptTagPrecision(*settings));
    form1->showStripAsKept(*settings);
    form1->showSession();
    // A first run keeps the window where its layout puts it.
    if (settings->contains(setting::kWindowGeometry))
        restoreWindowPlacement(form1.get(),
                               settings->value(setting::kWindowGeometry).toByteArray());
    // The hidden help window is made in the event loop's next turn after the main window has
    // first painted, so it does not hold up that paint; Help cannot be pressed any sooner.
    FirstPaintWatch::afterFirstPaint(form1.get(), [&form2, &form1, &dialogs] {
        runGuarded(*dialogs, [&] {
            form2 = std::make_unique<TForm2>(*dialogs, form1.get());
            form1->setHelpWindow(form2.get());
        });
    });
    // Logging out asks about unsaved lyrics like closing the window does.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, form1.get(),
                     [form = form1.get()](QSessionManager& manager) {
                         const bool mayAsk = manager.allowsInteraction();
                         const bool proceed = form->prepareForSessionEnd(mayAsk);
                         if (mayAsk) manager.release();
                         if (!proceed) manager.cancel();
                     });
    form1->show();
    // After the window shows, so that a question or a file's error box appears over it; what a
    // crashed run left comes first, before given files could replace it.
    QTimer::singleShot(0, form1.get(), [form = form1.get(), files = parts.files] {
        form->offerRecovery();
        if (!files.empty()) form->openGivenFiles(files);
    });
    const int code = QApplication::exec();
    settings->setValue(setting::kWindowGeometry, form1->saveGeometry());
    settings->setValue(setting::kStripHeight, form1->stripHeight());
    form2.reset();
    form1.reset();
    return code;
}
