// The list of the layer stack panel: one row per program layer in stored order, single selection, and
// reordering by dragging rows. A drag carries the dragged layers' ids under the panel's own MIME type,
// and only that type is accepted, so nothing else dropped here can move a layer. A drop reports the
// layers' positions and the destination (counted before the move) and moves no item itself: the panel
// rebuilds the rows from the stack. Main thread only.
#pragma once

#include <QListWidget>
#include <QUuid>

#include <functional>
#include <set>
#include <vector>

namespace tessaroy::views {

class LayerListView final : public QListWidget {
    Q_OBJECT
public:
    static constexpr const char* mimeType = "application/x-tessaroy-layer-ids";

    using MoveHandler = std::function<void(const std::set<int>& from, int to)>;

    explicit LayerListView(QWidget* parent = nullptr);

    void setMoveHandler(MoveHandler handler) { moveHandler_ = std::move(handler); }
    // The id a row stands for.
    static QUuid layerID(const QListWidgetItem* item);

    // The drag payload of these rows, and the ids read back from one (none for another type).
    QMimeData* dragData(const QList<QListWidgetItem*>& items) const;
    static std::vector<QUuid> draggedIDs(const QMimeData* data);
    // A drop of `data` before row `destination`: reports the move of the rows it names; false (nothing
    // moved) for any other payload.
    bool dropRows(const QMimeData* data, int destination);
    // Where a drop at `position` (viewport coordinates) lands: before the row under it, or after it in its
    // lower half; the count below the last row.
    int dropRow(QPoint position) const;

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    MoveHandler moveHandler_;
};

} // namespace tessaroy::views
