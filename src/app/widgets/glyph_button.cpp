#include "app/widgets/glyph_button.h"

#include <QAccessibleWidget>
#include <QHelpEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>

#include "app/widgets/accessible_factory.h"

namespace {

// What a screen reader sees of a glyph button: a push button named by its hint. Its press
// arrives as a call that waits for an answer; a command that opens a modal window (a file
// dialog, the help window, a message box) would hold that answer until the window closes and
// the reader would give up, so the click runs right after the call has returned.
class GlyphButtonAccessible : public QAccessibleWidget {
public:
    explicit GlyphButtonAccessible(GlyphButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    QAccessible::State state() const override {
        QAccessible::State result = QAccessibleWidget::state();
        result.pressed = button()->isDown();
        return result;
    }

    QStringList actionNames() const override {
        if (!widget()->isEnabled()) return {};
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        if (!widget()->isEnabled()) return;
        QPointer<GlyphButton> target = button();
        QMetaObject::invokeMethod(
            target,
            [target] {
                if (target) target->click();
            },
            Qt::QueuedConnection);
    }

private:
    GlyphButton* button() const { return static_cast<GlyphButton*>(widget()); }
};

// A spacer is only a gap between groups of buttons: a screen reader hears a separator, not a
// nameless button that never works.
class SpacerAccessible : public QAccessibleWidget {
public:
    explicit SpacerAccessible(SpacerButton* spacer)
        : QAccessibleWidget(spacer, QAccessible::Separator) {}
};

}  // namespace

GlyphButton::GlyphButton(Glyph glyph, const QString& hint, QSize size, QWidget* parent)
    : QToolButton(parent), glyph_(glyph), hint_(hint) {
    installAccessibleFactory<GlyphButton, GlyphButtonAccessible>();
    setAutoRaise(true);
    setFixedSize(size);
    setToolTip(hint);
    setAccessibleName(hint);
    setFocusPolicy(Qt::TabFocus);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
}

void GlyphButton::setKeyHint(const QKeySequence& key) {
    setToolTip(QStringLiteral("%1 (%2)").arg(hint_, key.toString(QKeySequence::NativeText)));
}

bool GlyphButton::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(), toolTip(), this, QRect(), kHintShowMs);
        return true;
    }
    return QToolButton::event(event);
}

void GlyphButton::paintEvent(QPaintEvent* event) {
    QToolButton::paintEvent(event);
    if (glyph_ == Glyph::None) return;
    QPainter painter(this);
    const QRect area = rect().adjusted(2, 1, -2, -1);
    paintGlyph(painter, glyph_, area, area.width(), area.height(), isEnabled());
}

SpacerButton::SpacerButton(int width, int height, QWidget* parent) : QToolButton(parent) {
    installAccessibleFactory<SpacerButton, SpacerAccessible>();
    setAutoRaise(true);
    setEnabled(false);
    setFixedSize(width, height);
    setFocusPolicy(Qt::NoFocus);
}

QToolButton* createSpacer(int width, int height, QWidget* parent) {
    return new SpacerButton(width, height, parent);
}
