/*
 * Shows the layer list with real widgets for just the rows in view and turns drags into move
 * requests. Stack changes, scrolling and resizing end in `placeRows`, which finds the visible
 * range, reuses or makes widgets and records them by position. The row height is learnt from those
 * widgets and only grows here, each growth bringing another layout and placing. A drop is resolved
 * from ids to current positions and handed to the move handler.
 */
#include "Views/Layers/LayerListView.h"

#include "Views/Layers/LayerListModel.h"
#include "Views/Layers/LayerRow.h"

#include <QDrag>
#include <QDropEvent>
#include <QItemSelectionModel>
#include <QMimeData>

#include <algorithm>
#include <memory>

namespace tessaroy::views {

LayerListView::LayerListView(const production::LayerStackManager& layerManager, QWidget* parent)
    : QListView(parent)
    , model_(new LayerListModel(layerManager, this))
{
    setObjectName(QStringLiteral("layerList"));
    // Every row is as high as the tallest kind: the list lays out any number of rows at once.
    setUniformItemSizes(true);
    setModel(model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    // A new list lets go of its row widgets itself, and is laid out anew.
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        rows_.clear();
        // With its row count back at -1 the remembered layout equals no real one, so the next pass
        // is a full one even when the new list has the same length.
        laidOut_ = {};
    });
}

void LayerListView::doItemsLayout()
{
    const Layout layout {count(), model_->rowHeight(), viewport()->size()};
    // Calling QAbstractItemView directly skips QListView's walk over the rows, which is needed
    // only when one of the three values differs.
    if (layout == laidOut_) {
        QAbstractItemView::doItemsLayout();
        return;
    }
    laidOut_ = layout;
    QListView::doItemsLayout();
}

void LayerListView::showStack(bool isPreview)
{
    model_->showStack(isPreview);
    // The pending layout is run now, since `placeRows` asks `indexAt` which rows are visible and
    // would otherwise get answers from old positions.
    executeDelayedItemsLayout();
    placeRows();
}

void LayerListView::refresh()
{
    if (model_->refresh())
        executeDelayedItemsLayout();
    placeRows();
}

void LayerListView::showMeters()
{
    for (const auto& [row, widget] : rows_)
        widget->showMeter();
}

int LayerListView::count() const
{
    return model_->rowCount();
}

QUuid LayerListView::layerID(int row) const
{
    return model_->layerID(row);
}

int LayerListView::currentRow() const
{
    return currentIndex().row();
}

void LayerListView::setCurrentRow(int row)
{
    // Clearing the selection model also drops the current index, so `currentRow` then gives -1.
    if (row < 0) {
        selectionModel()->clear();
        return;
    }
    setCurrentIndex(model_->index(row));
}

LayerRow* LayerListView::rowWidget(int row) const
{
    return qobject_cast<LayerRow*>(indexWidget(model_->index(row)));
}

void LayerListView::placeRows()
{
    const int rows = count();
    if (rows == 0 || !rowMaker_) {
        dropRowWidgets();
        return;
    }
    if (model_->rowHeight() == 0) {
        // Rows are laid out as high as the first one until a taller kind shows: before that every
        // row would lie on screen at no height.
        const production::CompositedLayer* first = model_->layer(0);
        if (!first)
            return;
        // A throwaway widget for the first layer gives a starting height; the floor of 1 keeps the
        // division by the row height below from dividing by zero.
        const std::unique_ptr<LayerRow> probe(rowMaker_(*first));
        model_->setRowHeight(std::max(1, probe->sizeHint().height()));
        doItemsLayout();
    }
    const QModelIndex topIndex = indexAt(QPoint(1, 1));
    const QModelIndex bottomIndex = indexAt(QPoint(1, viewport()->height() - 1));
    const int top = topIndex.isValid() ? topIndex.row() : 0;
    // Never more than fit, also while the list is not laid out yet.
    const int fit = std::max(0, viewport()->height()) / model_->rowHeight() + 1;
    // With a viewport 300 high and rows of 40, `fit` is 300 / 40 + 1 = 8, so from top row 5 the
    // range ends at row 13 at the latest. A list ending above the viewport's bottom has no index
    // there and runs to its last row.
    const int bottom = std::min(bottomIndex.isValid() ? bottomIndex.row() : rows - 1, top + fit);
    std::map<int, LayerRow*> kept;
    int tallest = 0;
    for (int row = top; row <= bottom; ++row) {
        const production::CompositedLayer* layer = model_->layer(row);
        if (!layer)
            continue;
        LayerRow* widget = nullptr;
        // Between two new lists a row keeps its layer; a row of another kind of layer is made anew
        // (the one it replaces goes with it).
        if (auto found = rows_.extract(row);
            found && LayerRow::isVideoFile(found.mapped()->layer()) == LayerRow::isVideoFile(*layer)) {
            widget = found.mapped();
            widget->showLayer(*layer);
        } else {
            widget = rowMaker_(*layer);
            setIndexWidget(model_->index(row), widget);
        }
        tallest = std::max(tallest, widget->sizeHint().height());
        kept.emplace(row, widget);
    }
    // Entries reused or replaced were extracted above, so those still in `rows_` belong to rows
    // that left the view; setting a null widget makes Qt remove theirs.
    for (const auto& [row, gone] : rows_)
        setIndexWidget(model_->index(row), nullptr);
    rows_ = std::move(kept);
    if (top <= bottom)
        model_->announceChange(top, bottom);
    // A taller widget raises the height of all rows, so the visible range is worked out again. The
    // recursion ends once no visible widget is taller than the stored height.
    if (tallest > model_->rowHeight()) {
        model_->setRowHeight(tallest);
        doItemsLayout();
        placeRows();
    }
}

void LayerListView::dropRowWidgets()
{
    for (const auto& [row, gone] : rows_)
        setIndexWidget(model_->index(row), nullptr);
    rows_.clear();
}

void LayerListView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    placeRows();
}

void LayerListView::scrollContentsBy(int dx, int dy)
{
    // The base class scrolls first so that the row lookup sees the new offset.
    QListView::scrollContentsBy(dx, dy);
    placeRows();
}

QMimeData* LayerListView::dragData(const std::vector<int>& rows) const
{
    QStringList ids;
    for (const int row : rows)
        ids << layerID(row).toString(QUuid::WithoutBraces);
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(mimeType), ids.join(QLatin1Char('\n')).toUtf8());
    return data;
}

std::vector<QUuid> LayerListView::draggedIDs(const QMimeData* data)
{
    std::vector<QUuid> ids;
    if (!data || !data->hasFormat(QString::fromLatin1(mimeType)))
        return ids;
    // An empty or malformed line parses to a null id and is skipped, so an empty payload gives an
    // empty list.
    for (const QByteArray& line : data->data(QString::fromLatin1(mimeType)).split('\n')) {
        const QUuid id = QUuid::fromString(QString::fromUtf8(line));
        if (!id.isNull())
            ids.push_back(id);
    }
    return ids;
}

int LayerListView::dropRow(QPoint position) const
{
    const QModelIndex index = indexAt(position);
    if (!index.isValid())
        return count();
    // For a row covering y 40 to 79 the centre is 59: a drop at 58 lands before the row, one at 59
    // after it.
    const QRect rect = visualRect(index);
    return position.y() >= rect.center().y() ? index.row() + 1 : index.row();
}

void LayerListView::startDrag(Qt::DropActions)
{
    std::vector<int> rows;
    for (const QModelIndex& index : selectedIndexes())
        rows.push_back(index.row());
    if (rows.empty())
        return;
    // The rows are never taken out by the drag: the stack's change brings the new order.
    auto* drag = new QDrag(this);
    drag->setMimeData(dragData(rows));
    drag->exec(Qt::MoveAction);
}

void LayerListView::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(QString::fromLatin1(mimeType)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void LayerListView::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasFormat(QString::fromLatin1(mimeType)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void LayerListView::dropEvent(QDropEvent* event)
{
    if (!dropRows(event->mimeData(), dropRow(event->position().toPoint()))) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

bool LayerListView::dropRows(const QMimeData* data, int destination)
{
    // Ids are looked up in the list as it is now, so a layer no longer listed is left out; the set
    // sorts the positions and merges repeats.
    std::set<int> from;
    for (const QUuid& id : draggedIDs(data))
        if (const int row = model_->rowOf(id); row >= 0)
            from.insert(row);
    if (from.empty())
        return false;
    if (moveHandler_)
        moveHandler_(from, destination);
    return true;
}

} // namespace tessaroy::views
