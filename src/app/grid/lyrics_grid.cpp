#include "app/grid/lyrics_grid.h"

#include <QAction>
#include <QCoreApplication>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <limits>

#include "app/grid/lyrics_grid_model.h"
#include "app/grid/sung_word_delegate.h"

using namespace core;

namespace {

constexpr int kRowHeight = 20;
constexpr int kColumnWidths[] = {77, 76, 76, 77, 362};

// Ctrl+Tab and Ctrl+Shift+Tab leave the grid; Tab alone moves from cell to cell.
bool isFocusOutKey(const QKeyEvent* event) {
    return (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
           (event->modifiers() & Qt::ControlModifier);
}

bool isForward(const QKeyEvent* event) {
    return event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier);
}

// Plays from the current row, also from an open editor.
bool isPlayFromRowKey(const QKeyEvent* event) {
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
           (event->modifiers() & Qt::ControlModifier);
}

// Every change in the editor goes into the cell at once, and a program write to the cell
// shows in the open editor without moving the user's cursor.
class LiveEditDelegate : public SungWordDelegate {
public:
    explicit LiveEditDelegate(LyricsGrid* grid) : SungWordDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        // A cell has no length limit; the line edit's own would cut a long line on editing.
        editor->setMaxLength(std::numeric_limits<int>::max());
        connect(editor, &QLineEdit::textEdited, this,
                [this, editor] { const_cast<LiveEditDelegate*>(this)->commitData(editor); });
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* line = static_cast<QLineEdit*>(editor);
        const QString text = index.data(Qt::EditRole).toString();
        if (line->text() != text) line->setText(text);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        auto* line = static_cast<QLineEdit*>(editor);
        // Closing an editor the user did not type in must not re-encode the cell: bytes that do
        // not survive decoding would be lost.
        if (!line->isModified()) return;
        model->setData(index, line->text(), Qt::EditRole);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            auto* editor = static_cast<QWidget*>(object);
            // Each of these keys ends the edit, keeping what was typed, and then acts as it does
            // in the grid.
            if (isFocusOutKey(key)) {
                closeKeeping(editor);
                grid_->moveFocusOut(isForward(key));
                return true;
            }
            if (isCellNavigationKey(key)) {
                closeKeeping(editor);
                grid_->navigateByKey(key);
                return true;
            }
            if (isPlayFromRowKey(key)) {
                closeKeeping(editor);
                grid_->runCommandKey(key);
                return true;
            }
        }
        return SungWordDelegate::eventFilter(object, event);
    }

private:
    void closeKeeping(QWidget* editor) {
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    }

    LyricsGrid* grid_;
};

// The follow-along row's background: the base colour with a little of the highlight colour,
// light enough that the text keeps its contrast and the current cell's selection stands out.
QBrush followRowBackground(const QPalette& palette) {
    constexpr int kHighlightPercent = 30;
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
    const auto mix = [](int from, int to) {
        return (from * (100 - kHighlightPercent) + to * kHighlightPercent) / 100;
    };
    return QColor(mix(base.red(), highlight.red()), mix(base.green(), highlight.green()),
                  mix(base.blue(), highlight.blue()));
}

// The header row (and the hidden row header). The table view's own headers measure captions in
// bold, for highlighted sections that this grid never shows; measuring them in the header's
// font spares loading a bold CJK face at start-up.
class GridHeader : public QHeaderView {
public:
    GridHeader(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent) {}

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override {
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.section = logicalIndex;
        if (model() != nullptr) {
            option.text = model()->headerData(logicalIndex, orientation()).toString();
        }
        option.fontMetrics = fontMetrics();
        return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
    }
};

}  // namespace

core::CellChoice choiceBy(const QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return core::CellChoice::StepKey;
        default:
            // Page Up and Down, Home and End, and any other move: never a stamp.
            return core::CellChoice::JumpKey;
    }
}

bool isCellNavigationKey(const QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return true;
        default:
            return false;
    }
}

LyricsGrid::LyricsGrid(core::LyricsDocument& document, QWidget* parent)
    : QTableView(parent), model_(new LyricsGridModel(document, this)) {
    setHorizontalHeader(new GridHeader(Qt::Horizontal, this));
    setVerticalHeader(new GridHeader(Qt::Vertical, this));
    setModel(model_);
    setItemDelegate(new LiveEditDelegate(this));
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setTabKeyNavigation(true);
    setWordWrap(false);
    setCornerButtonEnabled(false);

    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(kRowHeight);
    verticalHeader()->setDefaultSectionSize(kRowHeight);

    QHeaderView* header = horizontalHeader();
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setSectionsMovable(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setFixedHeight(kRowHeight);
    for (int column = 0; column < kGridColumns; ++column)
        setColumnWidth(column, kColumnWidths[column]);
    // The lyric text takes the width the tag columns leave, so a wide window shows long lines.
    header->setStretchLastSection(true);

    model_->setHighlightBackground(followRowBackground(palette()));
    setCurrentCell(0, 1);
}

std::optional<int> LyricsGrid::followRow() const {
    return model_->highlightedRow();
}

void LyricsGrid::setFollowRow(std::optional<int> row) {
    model_->setHighlightedRow(row);
}

int LyricsGrid::currentColumn() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : 0;
}

int LyricsGrid::currentRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

void LyricsGrid::setCurrentCell(int column, int row) {
    const QModelIndex target = model_->index(row - 1, column);
    if (target.isValid()) setCurrentIndex(target);
}

void LyricsGrid::navigateByKey(QKeyEvent* event) {
    const QModelIndex before = currentIndex();
    QTableView::keyPressEvent(event);
    if (currentIndex() != before && currentIndex().isValid()) emit cellChosen(choiceBy(event));
}

void LyricsGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    const QModelIndex pressed = indexAt(event->position().toPoint());
    if (!pressed.isValid()) {
        event->accept();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    if (pressed == currentIndex()) {
        if (!isEditorOpen()) edit(pressed, QAbstractItemView::AllEditTriggers, event);
    } else {
        // An open editor on the old cell closes; what was typed is already in that cell.
        selectionModel()->setCurrentIndex(pressed, QItemSelectionModel::ClearAndSelect);
    }
    event->accept();
    emit cellChosen(core::CellChoice::Click);
}

void LyricsGrid::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}

void LyricsGrid::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void LyricsGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double-click chooses nothing; it only opens the editor.
    const QModelIndex pressed = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && pressed.isValid() && pressed == currentIndex() &&
        !isEditorOpen()) {
        edit(pressed, QAbstractItemView::AllEditTriggers, event);
    }
    event->accept();
}

void LyricsGrid::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    // The header row is drawn in the grid's font; once the view has a model it no longer
    // passes its font on to the header by itself.
    if (event->type() == QEvent::FontChange) horizontalHeader()->setFont(font());
    if (event->type() == QEvent::PaletteChange)
        model_->setHighlightBackground(followRowBackground(palette()));
}

bool LyricsGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    const bool wasOpen = isEditorOpen();
    // Taken before the editor opens: a typed key that opens it is in the cell at once.
    std::string bytes = index.isValid() ? model_->cell(index.column(), index.row() + 1) : "";
    const bool opened = QTableView::edit(index, trigger, event);
    if (opened && !wasOpen) {
        editedCell_ = index;
        bytesBeforeEdit_ = std::move(bytes);
    }
    return opened;
}

void LyricsGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    QTableView::closeEditor(editor, hint);
    // Escape: what was typed went into the cell as it was typed, so the cell is put back as it
    // was when the editor opened. Nothing is left changed, so the edit leaves no undo step.
    if (hint == QAbstractItemDelegate::RevertModelCache && editedCell_.isValid()) {
        const int column = editedCell_.column();
        const int row = editedCell_.row() + 1;
        if (model_->cell(column, row) != bytesBeforeEdit_)
            model_->setCell(column, row, bytesBeforeEdit_);
    }
    editedCell_ = QPersistentModelIndex();
    bytesBeforeEdit_.clear();
    emit editEnded();
}

void LyricsGrid::moveFocusOut(bool forward) {
    // The table view's own focusNextPrevChild moves from cell to cell while Tab does.
    QWidget::focusNextPrevChild(forward);
}

void LyricsGrid::runCommandKey(const QKeyEvent* event) {
    const QKeySequence pressed(event->keyCombination().key() |
                               (event->modifiers() & ~Qt::KeypadModifier));
    for (QAction* action : actions()) {
        if (action->isEnabled() && action->shortcuts().contains(pressed)) {
            action->trigger();
            return;
        }
    }
}

void LyricsGrid::keepRowInView(int row, int rowsBelow) {
    const QModelIndex target = model_->index(row - 1, 0);
    if (!target.isValid()) return;
    const QRect shown = viewport()->rect();
    const QRect at = visualRect(target);
    if (at.top() >= shown.top() && at.bottom() <= shown.bottom()) return;
    scrollToRowWithRowsBelow(row, rowsBelow);
}

bool LyricsGrid::isTypingKey(const QKeyEvent* event) const {
    constexpr Qt::KeyboardModifiers kCommandModifiers =
        Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    return !event->text().isEmpty() && event->text().at(0).isPrint() &&
           (event->modifiers() & kCommandModifiers) == Qt::NoModifier;
}

void LyricsGrid::scrollToRowWithRowsBelow(int row, int rowsBelow) {
    const int lastRow = model_->rowCount();
    const QModelIndex below = model_->index(std::min(row + rowsBelow, lastRow) - 1, 0);
    if (below.isValid()) scrollTo(below, QAbstractItemView::EnsureVisible);
    const QModelIndex target = model_->index(row - 1, currentColumn());
    if (target.isValid()) scrollTo(target, QAbstractItemView::EnsureVisible);
}

void LyricsGrid::keyPressEvent(QKeyEvent* event) {
    if (isFocusOutKey(event)) {
        event->accept();
        moveFocusOut(isForward(event));
        return;
    }
    if (timingKeys_ && !isEditorOpen() && isTypingKey(event)) {
        event->accept();
        if (event->key() == Qt::Key_Space && currentIndex().isValid()) emit stampKeyPressed();
        return;
    }
    // Alt chords are commands, never moves of the current cell (also when an open editor hands
    // one on).
    if (event->modifiers() & Qt::AltModifier) {
        event->ignore();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !isEditorOpen()) {
        // Opened without the key: handed on, Enter would close the new editor at once.
        if (currentIndex().isValid()) edit(currentIndex());
        event->accept();
        return;
    }
    navigateByKey(event);
}

void LyricsGrid::inputMethodEvent(QInputMethodEvent* event) {
    if (timingKeys_ && !isEditorOpen()) {
        event->accept();
        return;
    }
    if (isEditorOpen() || !currentIndex().isValid()) {
        QTableView::inputMethodEvent(event);
        return;
    }
    event->accept();
    // While the input method composes, it shows the text itself; the editor opens with the
    // committed text, so the focus does not move in the middle of a composition. The table
    // view would open the editor and drop the text.
    if (event->commitString().isEmpty()) return;
    edit(currentIndex());
    QWidget* editor = focusWidget();
    if (editor != nullptr && editor != this && isEditorOpen()) {
        QCoreApplication::sendEvent(editor, event);
    }
}
