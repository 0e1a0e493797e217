#pragma once

#include <QColor>
#include <QLabel>
#include <QPixmap>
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

    // None shows the text in one colour, as a plain label. Repaints only the strip that changed,
    // and nothing while the edge stays on the same pixel.
    void setSungPart(std::optional<SungPart> sung);
    std::optional<SungPart> sungPart() const { return sung_; }
    QColor sungColor() const { return sungColor_; }
    // Where the sung colour ends, in the widget's coordinates.
    qreal sungEdge();
    // How far into the sung word the edge must go to reach its next pixel: more than 1 when the
    // word has none left.
    double fractionAtNextPixel();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The text drawn once in each colour, kept while the text, font, colours and size stay: a
    // frame then only copies the strip that changed.
    struct Drawn {
        QString text;
        QFont font;
        QColor colour;
        QSize size;
        qreal pixelRatio = 0;
        QPixmap sung;
        QPixmap unsung;
    };
    // Where the word being sung lies, kept while the text, font and word stay.
    struct WordPlace {
        QString text;
        QFont font;
        QSize size;
        int begin = -1;
        int end = -1;
        qreal beginX = 0;
        qreal endX = 0;
    };
    const Drawn& drawnText();
    const WordPlace& wordPlace();
    int edgePixel();

    std::optional<SungPart> sung_;
    QColor sungColor_{220, 0, 0};
    int paintedEdgePixel_ = -1;
    Drawn drawn_;
    WordPlace place_;
};
