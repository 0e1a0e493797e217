#pragma once

#include <QKeySequence>
#include <QToolButton>

#include "app/widgets/glyphs.h"

// A flat tool-bar button showing a painted picture (or a caption) with its hint as tooltip.
// The hint doubles as the accessible name, since screen readers announce that and not the tip.
class GlyphButton : public QToolButton {
    Q_OBJECT
public:
    static constexpr int kHintShowMs = 2500;

    GlyphButton(Glyph glyph, const QString& hint, QSize size, QWidget* parent = nullptr);

    const QString& hint() const { return hint_; }
    // The button's key, named after the hint in its tool tip.
    void setKeyHint(const QKeySequence& key);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Glyph glyph_;
    QString hint_;
};

// A disabled flat button without picture that only keeps a gap between groups of buttons.
class SpacerButton : public QToolButton {
    Q_OBJECT
public:
    SpacerButton(int width, int height, QWidget* parent = nullptr);
};

QToolButton* createSpacer(int width, int height, QWidget* parent = nullptr);
