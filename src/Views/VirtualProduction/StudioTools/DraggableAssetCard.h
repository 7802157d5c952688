// One card of the asset drawer: the asset's thumbnail in a faint frame of its colour and its name
// (two lines at most). Dragged, it lifts (larger, translucent, on a faint white backdrop) until
// the drag ends and carries the asset's id as text, which the 3D viewports resolve within this
// run; the pointer carries an image of the asset. It tells its drawer when a drag starts and when
// it ends, once each. It does nothing on a click. Main thread only; the catalog entry lives for
// the process.
#pragma once

#include "Views/StudioEditing/StudioAssetCard.h"

#include <functional>

namespace tessaroy::views {

class DraggableAssetCard final : public StudioAssetCard {
    Q_OBJECT
public:
    static constexpr QSize cardSize {80, 90};

    DraggableAssetCard(const studio::StudioAsset& asset, std::function<void()> onDragStart, std::function<void()> onDragEnd,
        QWidget* parent = nullptr);

    bool isLifted() const { return m_lifted; }
    // What the end of a drag does: the card settles back and tells its drawer.
    void endDrag();

protected:
    void dragStarted() override;
    void dragEnded(Qt::DropAction action) override;
    QPixmap dragPixmap() override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void()> m_onDragStart;
    std::function<void()> m_onDragEnd;
    bool m_lifted = false;
};

} // namespace tessaroy::views
