#pragma once

#include <QColor>
#include <QLabel>
#include <optional>

// The lyric banner: a label whose text is coloured from the left as far as it has been sung.
class LyricBanner : public QLabel {
    Q_OBJECT
public:
    // The sung part in characters of the text: all before `begin`, and `fraction` (0..1) of
    // the word at [begin, end).
    struct SungPart {
        int begin = 0;
        int end = 0;
        double fraction = 0;
        bool operator==(const SungPart&) const = default;
    };

    explicit LyricBanner(QWidget* parent = nullptr);

    // None shows the text in one colour, as a plain label. Repaints only the strip that changed.
    void setSungPart(std::optional<SungPart> sung);
    std::optional<SungPart> sungPart() const { return sung_; }
    QColor sungColor() const { return sungColor_; }
    // Where the sung colour ends, in the widget's coordinates.
    qreal sungEdge() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<SungPart> sung_;
    QColor sungColor_{220, 0, 0};
    qreal shownEdge_ = 0;
};
