// The interactive twin of a bus's layer drawing: a `LayerHandleView` per layer of the bus's stack
// (disabled ones too) that can take the pointer, stacked in ascending zIndex (ties in stack order) so
// the higher layer takes the pointer first, each writing its selection and edits back to the same
// bus's stack. A layer lying under one of the very same frame gets none unless it is selected or
// edited, so a stack of any length costs the handles of the frames on screen. Covers exactly the
// picture area of the monitor, so its canvas is the composited frame's shown at the monitor's size;
// the frame's own pixel size, which titles are measured in, comes from the monitor. A click where no layer
// lies changes nothing. Rebuilt when the stack or the selection changes, never per frame.
//
// Owned by its monitor; the layer stack manager must outlive it. Main thread only.
#pragma once

#include "Views/Monitor/LayerHandleView.h"

#include "Production/LayerStack.h"

#include "Platform/Observe/SubscriptionBag.h"

#include <QUuid>
#include <QWidget>

#include <map>
#include <vector>

namespace tessaroy::production {
class LayerStackManager;
}

namespace tessaroy::views {

class LayersInteractiveOverlay : public QWidget {
    Q_OBJECT
public:
    LayersInteractiveOverlay(
        production::LayerStackManager& layerManager, bool isPreview, QWidget* parent = nullptr);

    // The composited frame in pixels; until it is set, the overlay's own size stands in for it.
    void setFrameSize(QSize frameSize);
    // The handle of a layer, if the stack holds it and it has one.
    LayerHandleView* handle(const QUuid& layerID) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();

    production::LayerStackManager& layerManager_;
    const bool isPreview_;
    QSize frameSize_;
    std::map<QUuid, LayerHandleView*> handles_;
    // The top layer of each frame, found once per stack: a new selection or size walks no frames.
    struct FrameTops {
        production::LayerStack stack;
        std::vector<std::size_t> tops;
    };
    FrameTops frameTops_;
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
