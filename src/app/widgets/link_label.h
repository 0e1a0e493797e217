#pragma once

#include <QLabel>

// A label that acts as a link: blue, underlined, with a hand cursor. A click on it, Enter or
// Space while it has the focus, or a screen reader's press action raise activated().
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    LinkLabel(const QString& text, const QFont& font, QWidget* parent = nullptr);

signals:
    void activated();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool pressed_ = false;
};
