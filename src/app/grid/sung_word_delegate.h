#pragma once

#include <QStyledItemDelegate>

// Draws the cells as the styled delegate does, but for a cell whose model gives the span of a
// word being sung (LyricsGridModel::kSungWordRole): that word is drawn in the palette's
// highlight colours, like selected text, so the eye finds it at a glance while the cell's text
// stays as it is. In a selected cell the colours are the other way round.
class SungWordDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
