// The rows of the layer list: one per layer of the shown stack, in stored order, read from the
// layer stack manager when asked, so a stack of any length costs the list only the rows on screen.
// A row gives its layer's name (also as its accessible text), its id (Qt::UserRole) and the one
// height of every row. `refresh` tells the views of a new stack when it is one: the same layers in
// the same order stay the same rows, which their widgets show again, layers added on top are
// inserted after them, and the rows on screen are announced as changed by the view that shows them.
// Main thread only.
#pragma once

#include "Production/LayerStackManager.h"

#include <QAbstractListModel>
#include <QUuid>

#include <vector>

namespace tessaroy::views {

class LayerListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    explicit LayerListModel(const production::LayerStackManager& layerManager, QObject* parent = nullptr);

    // The stack listed from now on (a new list).
    void showStack(bool isPreview);
    // True when the stack is another list (another length, order or layers).
    bool refresh();
    void announceChange(int firstRow, int lastRow);
    int rowHeight() const { return rowHeight_; }
    void setRowHeight(int height) { rowHeight_ = height; }

    const production::CompositedLayer* layer(int row) const;
    QUuid layerID(int row) const;
    // The position of the first layer with the id; -1 when none has it.
    int rowOf(const QUuid& id) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }

private:
    const production::LayerStackManager::Layers& stack() const;

    const production::LayerStackManager& layerManager_;
    bool isPreview_ = false;
    int rowHeight_ = 0;
    // The ids listed, so a refresh can tell the same list from a new one.
    std::vector<QUuid> ids_;
};

} // namespace tessaroy::views
