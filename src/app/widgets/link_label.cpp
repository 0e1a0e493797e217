/*
 * Turns a text label into something that can be pressed. Mouse, keyboard and screen reader each
 * have their own path, and all end in activated(). The mouse path needs a press and a release,
 * joined by pressed_; the accessible path is queued on the event loop, while the other two emit at
 * once.
 */
#include "app/widgets/link_label.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

#include "app/widgets/accessible_factory.h"

namespace {

// A screen reader sees a link named by its text, with a press action that follows it.
class LinkLabelAccessible : public QAccessibleWidget {
public:
    explicit LinkLabelAccessible(LinkLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) return link()->text();
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action == pressAction()) {
            // After the screen reader's call has returned: a refused link opens a modal box.
            QPointer<LinkLabel> target = link();
            // The label may be destroyed before the queued call runs; the QPointer is null by
            // then, and the press is dropped.
            QMetaObject::invokeMethod(
                target,
                [target] {
                    if (target) emit target->activated();
                },
                Qt::QueuedConnection);
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    // The cast holds because the constructor takes only a LinkLabel.
    LinkLabel* link() const { return static_cast<LinkLabel*>(widget()); }
};

}  // namespace

LinkLabel::LinkLabel(const QString& text, const QFont& font, QWidget* parent)
    : QLabel(text, parent) {
    installAccessibleFactory<LinkLabel, LinkLabelAccessible>();
    QFont linkFont = font;
    linkFont.setUnderline(true);
    setFont(linkFont);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    setPalette(palette);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void LinkLabel::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    // The latest press decides: a right press while the left button is held clears the flag, so
    // the left release then follows nothing.
    pressed_ = event->button() == Qt::LeftButton;
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // Like a button: a press dragged off the label before release follows nothing.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    // Cleared before the signal, so that nothing here touches the label after the connected slots
    // have run.
    pressed_ = false;
    if (click) emit activated();
}

void LinkLabel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Space) {
        // Returning without the base call leaves the event accepted, so Enter does not travel on
        // to the parent widget.
        emit activated();
        return;
    }
    QLabel::keyPressEvent(event);
}
