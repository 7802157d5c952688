/*
 * Shows the manager's presets as a scrolling, selectable list drawn with a small pool of reused
 * row widgets. refresh() settles the row height and scroll range, then layoutRows() ties pool rows
 * to list indexes; a scroll runs layoutRows() alone. Mouse presses and most key moves end in
 * pressRow(), which updates selection, anchor and current row before the marks are redrawn and
 * selectionChanged() goes out. Those three are held as ids and place() turns an id into an index,
 * so they survive a reordered list. pool_ and shownIndex_ run in parallel and must change
 * together.
 */
#include "Views/OutputMapping/PresetListView.h"

#include "Views/OutputMapping/StoredPreset.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>

namespace tessaroy::views {

PresetListView::PresetListView(output::OutputMappingManager& mappingManager, Actions actions, QWidget* parent)
    : QAbstractScrollArea(parent)
    , mappingManager_(mappingManager)
    , actions_(std::move(actions))
{
    setObjectName(QStringLiteral("presetList"));
    setAccessibleName(tr("Presets"));
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setObjectName(QStringLiteral("presetRows"));
    refresh();
}

// Builds a row with an empty preset; layoutRows() gives it a real one before showing it.
PresetRowView* PresetListView::makeRow()
{
    auto* row = new PresetRowView(output::OutputMappingPreset(), false, false, {}, viewport());
    // Each control looks up the preset the row shows when it is used: the row is given other presets as
    // the list scrolls, and the stored one may have changed since it was drawn.
    const auto withPreset
        = [this, row](const std::function<void(const output::OutputMappingPreset&)>& action) {
              // The closure holds its own copy of the action. A preset that is no longer found, or
              // an empty action, makes the control do nothing.
              return [this, row, action] {
                  if (const auto stored = storedPreset(mappingManager_, row->presetId()); stored && action)
                      action(*stored);
              };
          };
    row->setActions({withPreset(actions_.onApply), withPreset(actions_.onEdit),
        withPreset(actions_.onDuplicate), withPreset(actions_.onDelete)});
    connect(row, &PresetRowView::pressed, this, [this, row](Qt::KeyboardModifiers modifiers) {
        // Looked up at press time, because layoutRows() reorders the pool and changes the index a
        // row shows.
        const qsizetype slot = pool_.indexOf(row);
        if (slot >= 0 && shownIndex_[slot] >= 0)
            pressRow(shownIndex_[slot], modifiers);
    });
    return row;
}

void PresetListView::refresh()
{
    const QList<output::OutputMappingPreset>& presets = mappingManager_.presets.get();
    // Every row has one height: that of a row with a two-line description while any preset has one.
    const bool descriptions
        = std::any_of(presets.begin(), presets.end(), [](const output::OutputMappingPreset& preset) {
              return !preset.description.value_or(QString()).isEmpty();
          });
    // Measured on the first call and again when descriptions appear or vanish, as a row must be
    // built for it.
    if (rowHeight_ == 0 || descriptions != rowsHaveDescriptions_) {
        rowsHaveDescriptions_ = descriptions;
        output::OutputMappingPreset probe;
        // A line break alone is enough to make the description two lines tall.
        if (descriptions)
            probe.description = QStringLiteral("\n");
        PresetRowView measure(probe, true, true, {});
        rowHeight_ = std::max(measure.sizeHint().height(), measure.minimumSizeHint().height());
    }
    // A row height of 48 gives a pitch of 50, so 100 presets need 5012 pixels and a view of 400
    // scrolls up to 4612. The cap keeps the figure within the scroll bar's int.
    const int content = int(std::min<qsizetype>(presets.size() * rowPitch() + 2 * margin, INT_MAX / 2));
    verticalScrollBar()->setRange(0, std::max(0, content - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(rowPitch());
    // Drops a current row whose preset is gone; selected_ and anchor_ keep their ids.
    if (!place(current_))
        current_.reset();
    // Called directly, since a new scroll range moves the contents only if the old value had to be
    // clamped.
    layoutRows();
}

void PresetListView::layoutRows()
{
    const QList<output::OutputMappingPreset>& presets = mappingManager_.presets.get();
    const int offset = verticalScrollBar()->value();
    // At offset 120 with a pitch of 50 this is (120 - 6) / 50 = 2, and row 2 is placed at 6 + 100
    // - 120 = -14, partly above the view.
    const qsizetype first = std::max(0, offset - margin) / rowPitch();
    // Two more than the whole rows that fit, for the rows cut off at the top and bottom: a view of
    // 400 takes 400 / 50 + 2 = 10.
    const qsizetype inView = viewport()->height() / rowPitch() + 2;
    while (pool_.size() < inView) {
        pool_.append(makeRow());
        shownIndex_.append(-1);
    }
    const std::optional<output::OutputMappingPreset>& marked = mappingManager_.selectedPreset.get();
    const QSet<QUuid>& unsaved = mappingManager_.unsavedPresets.get();
    const std::optional<qsizetype> current = place(current_);
    // A row keeps the preset it showed where it still can, so a scroll moves most rows untouched.
    QList<PresetRowView*> free;
    QHash<qsizetype, PresetRowView*> byIndex;
    for (qsizetype slot = 0; slot < pool_.size(); ++slot) {
        const qsizetype index = shownIndex_[slot];
        // The id is checked too, because the list may have changed since the index was noted.
        if (index >= first && index < std::min(first + inView, presets.size())
            && pool_[slot]->presetId() == presets[index].id)
            byIndex.insert(index, pool_[slot]);
        else
            free.append(pool_[slot]);
    }
    QList<PresetRowView*> ordered;
    for (qsizetype index = first; index < std::min(first + inView, presets.size()); ++index) {
        PresetRowView* row = byIndex.value(index);
        // free cannot run out: the pool has at least inView rows, and the loop needs at most that
        // many, counting the ones kept.
        if (!row)
            row = free.takeFirst();
        const output::OutputMappingPreset& preset = presets[index];
        row->setValues(preset, marked && marked->id == preset.id, unsaved.contains(preset.id));
        row->setListSelected(selected_.contains(preset.id));
        // An empty current compares unequal to any index, so no row is marked then.
        row->setListCurrent(hasFocus() && current == index);
        row->setGeometry(
            margin, margin + int(index) * rowPitch() - offset, viewport()->width() - 2 * margin, rowHeight_);
        row->show();
        ordered.append(row);
    }
    for (PresetRowView* row : free)
        row->hide();
    // Assistive tools read a widget's children in the order they were made: raised in turn, the rows
    // in view are read top to bottom.
    bool reordered = false;
    for (qsizetype slot = 0; slot < ordered.size() && !reordered; ++slot)
        reordered = pool_[slot] != ordered[slot];
    // Rows in view come first, top to bottom, and hidden ones after, so slot n shows index first +
    // n. rows() and firstShownIndex() rely on this order.
    pool_ = ordered + free;
    shownIndex_.clear();
    for (qsizetype slot = 0; slot < pool_.size(); ++slot)
        shownIndex_.append(slot < ordered.size() ? first + slot : -1);
    if (reordered)
        for (PresetRowView* row : ordered)
            row->raise();
}

// For changes of selection or current row; a change of focus goes through markRows() alone and
// emits nothing.
void PresetListView::showSelection()
{
    markRows();
    Q_EMIT selectionChanged();
}

void PresetListView::markRows()
{
    const std::optional<qsizetype> current = place(current_);
    for (qsizetype slot = 0; slot < pool_.size(); ++slot) {
        // A hidden row still carries the id of the preset it last showed, so it is passed over.
        if (shownIndex_[slot] < 0)
            continue;
        pool_[slot]->setListSelected(selected_.contains(pool_[slot]->presetId()));
        pool_[slot]->setListCurrent(hasFocus() && current == shownIndex_[slot]);
    }
}

// Takes the ids unchecked and leaves anchor and current row where they were.
void PresetListView::setSelectedPresets(const QSet<QUuid>& ids)
{
    selected_ = ids;
    showSelection();
}

void PresetListView::pressRow(qsizetype index, Qt::KeyboardModifiers modifiers)
{
    const QList<output::OutputMappingPreset>& presets = mappingManager_.presets.get();
    if (index < 0 || index >= presets.size())
        return;
    setFocus(Qt::MouseFocusReason);
    const QUuid id = presets[index].id;
    const std::optional<qsizetype> from = place(anchor_);
    // Ids no longer listed stay in the selection until it is emptied.
    const auto unselectListed = [&] {
        for (const output::OutputMappingPreset& preset : presets)
            selected_.remove(preset.id);
    };
    // The anchor stays put while Shift is held: from anchor 2, a press on 5 selects 2 to 5, and
    // one on 1 then selects 1 to 2. Control keeps what was selected before. If the anchor is no
    // longer listed, the press counts as one without Shift.
    if (modifiers.testFlag(Qt::ShiftModifier) && from) {
        if (!modifiers.testFlag(Qt::ControlModifier))
            unselectListed();
        for (qsizetype reached = std::min(*from, index); reached <= std::max(*from, index); ++reached)
            selected_.insert(presets[reached].id);
    } else {
        if (modifiers.testFlag(Qt::ControlModifier)) {
            // remove() returns false when the id was not selected, which makes this a toggle.
            if (!selected_.remove(id))
                selected_.insert(id);
        } else {
            unselectListed();
            selected_.insert(id);
        }
        anchor_ = id;
    }
    current_ = id;
    showSelection();
}

// Targets beyond either end are clamped, so callers may pass -1 or more than the last index.
void PresetListView::moveCurrent(qsizetype to, Qt::KeyboardModifiers modifiers)
{
    const QList<output::OutputMappingPreset>& presets = mappingManager_.presets.get();
    if (presets.isEmpty())
        return;
    to = std::clamp<qsizetype>(to, 0, presets.size() - 1);
    // Scrolled first, so that the target has a row widget by the time it is marked and announced.
    scrollTo(to);
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        // Control is not passed on, so Control+Shift with a key replaces the range instead of
        // adding to it.
        pressRow(to, Qt::ShiftModifier);
    } else if (modifiers.testFlag(Qt::ControlModifier)) {
        current_ = presets[to].id;
        showSelection();
    } else {
        pressRow(to, Qt::NoModifier);
    }
    // A screen reader follows the row the keys are on.
    for (qsizetype slot = 0; slot < pool_.size(); ++slot)
        if (shownIndex_[slot] == to && QAccessible::isActive()) {
            QAccessibleEvent focus(pool_[slot], QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
}

void PresetListView::keyPressEvent(QKeyEvent* event)
{
    const QList<output::OutputMappingPreset>& presets = mappingManager_.presets.get();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (event->matches(QKeySequence::SelectAll)) {
        for (const output::OutputMappingPreset& preset : presets)
            selected_.insert(preset.id);
        showSelection();
        return;
    }
    // -1 stands for no current row: Down then lands on row 0, and Page Down on the last row of the
    // first page, row 7 for a page of 8.
    const qsizetype current = place(current_).value_or(-1);
    // At least one, so the Page keys still move in a view lower than a row.
    const qsizetype page = std::max(1, viewport()->height() / rowPitch());
    switch (event->key()) {
    case Qt::Key_Up:
        moveCurrent(current < 0 ? 0 : current - 1, modifiers);
        return;
    case Qt::Key_Down:
        moveCurrent(current + 1, modifiers);
        return;
    case Qt::Key_PageUp:
        moveCurrent(current - page, modifiers);
        return;
    case Qt::Key_PageDown:
        moveCurrent(current < 0 ? page - 1 : current + page, modifiers);
        return;
    case Qt::Key_Home:
        moveCurrent(0, modifiers);
        return;
    case Qt::Key_End:
        moveCurrent(presets.size() - 1, modifiers);
        return;
    case Qt::Key_Space:
        // Acts as a Control-press, so the row also becomes the anchor for a later Shift.
        if (current >= 0)
            pressRow(current, Qt::ControlModifier);
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

// Moves as little as needed to bring the whole row in. With a pitch of 50, a row height of 48 and
// a view of 400, row 9 spans 456 to 504, so from offset 0 the bar goes to 104. Setting the bar
// lays the rows out before this returns.
void PresetListView::scrollTo(qsizetype index)
{
    QScrollBar* bar = verticalScrollBar();
    const qsizetype top = margin + index * rowPitch();
    if (top < bar->value())
        bar->setValue(int(top));
    else if (top + rowHeight_ > bar->value() + viewport()->height())
        bar->setValue(int(top + rowHeight_ - viewport()->height()));
}

std::optional<qsizetype> PresetListView::place(const std::optional<QUuid>& id) const
{
    if (!id)
        return std::nullopt;
    const QList<output::OutputMappingPreset>& presets = mappingManager_.presets.get();
    // Searched outward from where the last one was found: a change of the list moves a row only a little.
    const qsizetype from = std::clamp<qsizetype>(placeHint_, 0, presets.size());
    // Tries the hint and then one further each way: from 3 the order is 3, 2, 4, 1, 5, 0. It ends
    // when both sides have run off the list, so a missing id costs a full search.
    for (qsizetype step = 0; from + step < presets.size() || from - step >= 0; ++step)
        for (const qsizetype index : {from + step, from - step - 1})
            if (index >= 0 && index < presets.size() && presets[index].id == *id)
                return placeHint_ = index;
    return std::nullopt;
}

QList<PresetRowView*> PresetListView::rows() const
{
    QList<PresetRowView*> shown;
    for (qsizetype slot = 0; slot < pool_.size(); ++slot)
        if (shownIndex_[slot] >= 0)
            shown.append(pool_[slot]);
    return shown;
}

std::optional<qsizetype> PresetListView::currentIndex() const
{
    return place(current_);
}

// 0 when no row is shown, which the result alone does not tell apart from a list at its top.
qsizetype PresetListView::firstShownIndex() const
{
    return shownIndex_.isEmpty() ? 0 : std::max<qsizetype>(0, shownIndex_.front());
}

void PresetListView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The height decides the scroll range and the number of rows, the width their geometry.
    refresh();
}

void PresetListView::scrollContentsBy(int, int)
{
    // The distances are ignored, because rows are placed from the scroll bar's value.
    layoutRows();
}

void PresetListView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // The current row is marked only while the list has focus.
    markRows();
}

void PresetListView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // Focus moves no selection (and leaves while the sheet is being destroyed): only the marks follow.
    markRows();
}

} // namespace tessaroy::views
