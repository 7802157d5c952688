/*
 * Presents one of two layer stacks as flat rows while keeping its own copy of the layers' ids. Row
 * count, ids and lookups answer from that copy, whereas names come from the live stack when they
 * are asked for. After the stack changes, `refresh` has to run so that the copy catches up and the
 * views hear of it.
 */
#include "Views/Layers/LayerListModel.h"

#include <QSize>

#include <algorithm>

namespace tessaroy::views {

LayerListModel::LayerListModel(const production::LayerStackManager& layerManager, QObject* parent)
    : QAbstractListModel(parent)
    , layerManager_(layerManager)
{
    refresh();
}

const production::LayerStackManager::Layers& LayerListModel::stack() const
{
    return layerManager_.layersOf(isPreview_);
}

void LayerListModel::showStack(bool isPreview)
{
    beginResetModel();
    isPreview_ = isPreview;
    ids_.clear();
    for (const production::CompositedLayer& layer : stack())
        ids_.push_back(layer.id);
    endResetModel();
}

bool LayerListModel::refresh()
{
    // The size test comes first because std::equal reads as many layers as there are ids. With ids
    // A, B and a stack A, B, C the prefix is kept and row 2 is inserted; with a stack of A alone
    // the list is reset.
    const auto& layers = stack();
    const bool kept = layers.size() >= ids_.size()
        && std::equal(ids_.begin(), ids_.end(), layers.begin(),
            [](const QUuid& id, const production::CompositedLayer& layer) { return layer.id == id; });
    if (kept && layers.size() == ids_.size())
        return false;
    if (!kept) {
        showStack(isPreview_);
        return true;
    }
    // Layers added on top are rows more: the listed rows and their widgets stay.
    beginInsertRows({}, int(ids_.size()), int(layers.size()) - 1);
    for (std::size_t row = ids_.size(); row < layers.size(); ++row)
        ids_.push_back(layers[row].id);
    endInsertRows();
    return true;
}

void LayerListModel::announceChange(int firstRow, int lastRow)
{
    Q_EMIT dataChanged(index(firstRow), index(lastRow), {Qt::AccessibleTextRole});
}

// Checked against both lengths, since the stack may have grown or shrunk since the last refresh.
// The pointer goes into the stack itself, so it is for use before the stack changes.
const production::CompositedLayer* LayerListModel::layer(int row) const
{
    const auto& layers = stack();
    return row >= 0 && std::size_t(row) < layers.size() && std::size_t(row) < ids_.size()
        ? &layers[std::size_t(row)]
        : nullptr;
}

QUuid LayerListModel::layerID(int row) const
{
    return row >= 0 && std::size_t(row) < ids_.size() ? ids_[std::size_t(row)] : QUuid();
}

int LayerListModel::rowOf(const QUuid& id) const
{
    const auto found = std::find(ids_.begin(), ids_.end(), id);
    return found == ids_.end() ? -1 : int(found - ids_.begin());
}

int LayerListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(ids_.size());
}

QVariant LayerListModel::data(const QModelIndex& index, int role) const
{
    const production::CompositedLayer* shown = layer(index.row());
    if (!shown)
        return {};
    switch (role) {
    // The row's own widget shows the name: the item itself draws no text under it.
    case Qt::AccessibleTextRole:
        return shown->name;
    case Qt::UserRole:
        return shown->id;
    case Qt::SizeHintRole:
        return QSize(0, rowHeight_);
    default:
        return {};
    }
}

Qt::ItemFlags LayerListModel::flags(const QModelIndex& index) const
{
    // The empty root takes drops and a row does not, as layers land between rows.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

} // namespace tessaroy::views
