/*
 * Draws a grid cell so that the word being sung stands out, and leaves a cell without such a span
 * to the base class. For a sung cell, the style first paints an item emptied of its text, then a
 * one-line text layout adds the text with a separate format over the span. Colours, font and text
 * area come from the same prepared style option, so both passes agree.
 */
#include "app/grid/sung_word_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QTextLayout>

#include "app/grid/lyrics_grid_model.h"

namespace {

// Wider than any cell: the line is never wrapped, only clipped.
constexpr qreal kUnlimitedWidth = 1 << 20;

QPalette::ColorGroup colourGroupOf(const QStyleOptionViewItem& option) {
    if (!option.state.testFlag(QStyle::State_Enabled)) return QPalette::Disabled;
    return option.state.testFlag(QStyle::State_Active) ? QPalette::Normal : QPalette::Inactive;
}

}  // namespace

void SungWordDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const QVariant sung = index.data(LyricsGridModel::kSungWordRole);
    if (!sung.canConvert<LyricsGridModel::ShownSpan>()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const auto span = sung.value<LyricsGridModel::ShownSpan>();
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QString text = cell.text;
    // The style draws the background, the selection and the focus; the text is drawn here.
    cell.text.clear();
    const QWidget* widget = cell.widget;
    const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

    // Where the style puts an item's text: its text rectangle less the focus frame's margin.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    // Taken from the prepared option, so the place follows the style's own layout of the item.
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, widget)
                           .adjusted(margin, 0, -margin, 0);
    const QPalette::ColorGroup group = colourGroupOf(cell);
    const bool selected = cell.state.testFlag(QStyle::State_Selected);
    QTextCharFormat word;
    word.setBackground(cell.palette.brush(group, selected ? QPalette::Base : QPalette::Highlight));
    word.setForeground(
        cell.palette.brush(group, selected ? QPalette::Text : QPalette::HighlightedText));

    QTextLayout layout(text, cell.font, painter->device());
    QTextOption once;
    once.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(once);
    // A format range takes a start and a length, not an end: a span from 3 to 5 gives start 3,
    // length 2.
    layout.setFormats({{span.begin, span.end - span.begin, word}});
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) line.setLineWidth(kUnlimitedWidth);
    layout.endLayout();
    if (!line.isValid()) return;

    painter->save();
    // Intersecting keeps the clip the painter came with; replacing it could let the text reach
    // outside the part being repainted.
    painter->setClipRect(area, Qt::IntersectClip);
    painter->setPen(
        cell.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    // Centres the line; one taller than the area sticks out equally above and below, and the clip
    // cuts it.
    const qreal top = area.top() + (area.height() - line.height()) / 2;
    layout.draw(painter, QPointF(area.left(), top));
    painter->restore();
}
