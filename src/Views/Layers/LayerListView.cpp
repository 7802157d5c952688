#include "Views/Layers/LayerListView.h"

#include <QDrag>
#include <QDropEvent>
#include <QMimeData>

#include <algorithm>

namespace tessaroy::views {

LayerListView::LayerListView(QWidget* parent)
    : QListWidget(parent)
{
    setObjectName(QStringLiteral("layerList"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
}

QUuid LayerListView::layerID(const QListWidgetItem* item)
{
    return item ? item->data(Qt::UserRole).toUuid() : QUuid();
}

QMimeData* LayerListView::dragData(const QList<QListWidgetItem*>& items) const
{
    QStringList ids;
    for (const QListWidgetItem* item : items)
        ids << layerID(item).toString(QUuid::WithoutBraces);
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(mimeType), ids.join(QLatin1Char('\n')).toUtf8());
    return data;
}

std::vector<QUuid> LayerListView::draggedIDs(const QMimeData* data)
{
    std::vector<QUuid> ids;
    if (!data || !data->hasFormat(QString::fromLatin1(mimeType)))
        return ids;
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
    const QRect rect = visualRect(index);
    return position.y() >= rect.center().y() ? index.row() + 1 : index.row();
}

QStringList LayerListView::mimeTypes() const
{
    return {QString::fromLatin1(mimeType)};
}

QMimeData* LayerListView::mimeData(const QList<QListWidgetItem*>& items) const
{
    return dragData(items);
}

void LayerListView::startDrag(Qt::DropActions)
{
    const QList<QListWidgetItem*> items = selectedItems();
    if (items.isEmpty())
        return;
    // The rows are never taken out by the drag: the panel rebuilds them from the stack after a drop.
    auto* drag = new QDrag(this);
    drag->setMimeData(dragData(items));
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
    const std::vector<QUuid> ids = draggedIDs(data);
    std::set<int> from;
    for (int row = 0; row < count(); ++row) {
        if (std::find(ids.begin(), ids.end(), layerID(item(row))) != ids.end())
            from.insert(row);
    }
    if (from.empty())
        return false;
    if (moveHandler_)
        moveHandler_(from, destination);
    return true;
}

} // namespace tessaroy::views
