// The list of the layer stack panel: one row per layer of the shown stack in stored order, single
// selection, and reordering by dragging rows. The rows come from a LayerListModel and only those on
// screen get a row widget (made by the panel's row maker and shown the layer again at each change),
// so the list costs what it shows, whatever the stack's length. A drag carries the dragged layers'
// ids under the panel's own MIME type, and only that type is accepted, so nothing else dropped here
// can move a layer. A drop reports the layers' positions and the destination (counted before the
// move) and moves no row itself: the stack's change brings the new order. Main thread only.
#pragma once

#include "Production/LayerStackManager.h"

#include <QListView>
#include <QUuid>

#include <functional>
#include <map>
#include <set>
#include <vector>

namespace tessaroy::views {

class LayerListModel;
class LayerRow;

class LayerListView final : public QListView {
    Q_OBJECT
public:
    static constexpr const char* mimeType = "application/x-tessaroy-layer-ids";

    using MoveHandler = std::function<void(const std::set<int>& from, int to)>;
    using RowMaker = std::function<LayerRow*(const production::CompositedLayer& layer)>;

    explicit LayerListView(const production::LayerStackManager& layerManager, QWidget* parent = nullptr);

    void setMoveHandler(MoveHandler handler) { moveHandler_ = std::move(handler); }
    // Rows are made with it from now on.
    void setRowMaker(RowMaker maker) { rowMaker_ = std::move(maker); }
    // The stack listed from now on; its rows are made anew.
    void showStack(bool isPreview);
    // The stack changed: the rows on screen show it.
    void refresh();
    // The level meters of the rows on screen.
    void showMeters();

    LayerListModel* layers() const { return model_; }
    int count() const;
    QUuid layerID(int row) const;
    int currentRow() const;
    // -1 clears the selection.
    void setCurrentRow(int row);
    // The row widget of the layer at `row`; none for a row off screen.
    LayerRow* rowWidget(int row) const;
    int rowWidgetCount() const { return int(rows_.size()); }

    // The drag payload of these rows, and the ids read back from one (none for another type).
    QMimeData* dragData(const std::vector<int>& rows) const;
    static std::vector<QUuid> draggedIDs(const QMimeData* data);
    // A drop of `data` before row `destination`: reports the move of the rows it names; false (nothing
    // moved) for any other payload.
    bool dropRows(const QMimeData* data, int destination);
    // Where a drop at `position` (viewport coordinates) lands: before the row under it, or after it in its
    // lower half; the count below the last row.
    int dropRow(QPoint position) const;

    // Rows of one height lie where they lay while their number, their height and the list's size stay:
    // then only the scroll bars and the row widgets' places are brought up to date. Qt lays every row
    // out again for each row widget set, a walk over the whole stack.
    void doItemsLayout() override;

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // Gives every row on screen its widget, showing its layer, and lets go of the others.
    void placeRows();
    void dropRowWidgets();

    LayerListModel* model_;
    RowMaker rowMaker_;
    MoveHandler moveHandler_;
    // The widgets of the rows on screen, by their position.
    std::map<int, LayerRow*> rows_;
    // What the rows were last laid out for; none after a new list.
    struct Layout {
        int rows = -1;
        int rowHeight = 0;
        QSize viewport;
        bool operator==(const Layout&) const = default;
    };
    Layout laidOut_;
};

} // namespace tessaroy::views
