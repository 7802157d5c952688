#include "Views/Monitor/LayersInteractiveOverlay.h"

#include "Production/LayerStackManager.h"

#include "Platform/Runtime/ReleaseInBackground.h"

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

namespace tessaroy::views {

using production::CompositedLayer;

LayersInteractiveOverlay::LayersInteractiveOverlay(
    production::LayerStackManager& layerManager, bool isPreview, QWidget* parent)
    : QWidget(parent)
    , layerManager_(layerManager)
    , isPreview_(isPreview)
{
    setObjectName(QStringLiteral("layersOverlay"));
    const auto rebuildOnChange = [this](const auto&) { rebuild(); };
    if (isPreview) {
        subscriptions_ += layerManager.previewLayers.didChange.connect(this, rebuildOnChange);
        subscriptions_ += layerManager.selectedPreviewLayerID.didChange.connect(this, rebuildOnChange);
    } else {
        subscriptions_ += layerManager.layers.didChange.connect(this, rebuildOnChange);
        subscriptions_ += layerManager.selectedLayerID.didChange.connect(this, rebuildOnChange);
    }
    rebuild();
}

void LayersInteractiveOverlay::setFrameSize(QSize frameSize)
{
    if (frameSize == frameSize_)
        return;
    frameSize_ = frameSize;
    rebuild();
}

LayerHandleView* LayersInteractiveOverlay::handle(const QUuid& layerID) const
{
    const auto found = handles_.find(layerID);
    return found == handles_.end() ? nullptr : found->second;
}

void LayersInteractiveOverlay::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    rebuild();
}

void LayersInteractiveOverlay::rebuild()
{
    const auto& stack = layerManager_.layersOf(isPreview_);
    const std::optional<QUuid>& selected
        = isPreview_ ? layerManager_.selectedPreviewLayerID.get() : layerManager_.selectedLayerID.get();
    const std::optional<QUuid>& editing
        = isPreview_ ? layerManager_.editingPreviewLayerID.get() : layerManager_.editingLayerID.get();
    // Drawing order: ascending zIndex, ties in stack order.
    const auto below = [&](std::size_t a, std::size_t b) {
        return std::pair(stack[a].zIndex, a) < std::pair(stack[b].zIndex, b);
    };
    // A layer under another of the very same frame never takes the pointer, and its outline lies
    // under that one's: it needs no handle of its own, so a stack of many alike costs a few widgets.
    // One walk finds the top layer of each frame, kept in the canvas's own measure so that a new
    // size walks no layers; only the handled few are sorted.
    if (!frameTops_.stack.sharesLayersWith(stack)) {
        std::map<std::tuple<double, double, double, double>, std::size_t> topOfFrame;
        for (std::size_t index = 0; index < stack.size(); ++index) {
            const CompositedLayer& layer = stack[index];
            const auto [top, isFirst] = topOfFrame.try_emplace(
                {layer.centerNorm.x, layer.centerNorm.y, layer.sizeNorm.width, layer.sizeNorm.height}, index);
            if (!isFirst && below(top->second, index))
                top->second = index;
        }
        FrameTops found {stack, {}};
        for (const auto& [frame, index] : topOfFrame)
            found.tops.push_back(index);
        // The stack it was found for may be the last holder of a long one.
        platform::releaseInBackground(std::exchange(frameTops_, std::move(found)));
    }
    std::vector<std::size_t> handled = frameTops_.tops;
    // Looked for from the top, where a layer just added lies, until both are found.
    int sought = int(selected.has_value()) + int(editing.has_value() && editing != selected);
    for (std::size_t index = stack.size(); sought > 0 && index-- > 0;) {
        if (selected == stack[index].id || editing == stack[index].id) {
            handled.push_back(index);
            --sought;
        }
    }
    std::ranges::sort(handled, below);
    handled.erase(std::unique(handled.begin(), handled.end()), handled.end());
    std::map<QUuid, LayerHandleView*> kept;
    for (const std::size_t index : handled) {
        const CompositedLayer& layer = stack[index];
        const bool isSelected = selected == layer.id;
        LayerHandleView* view = nullptr;
        if (auto found = handles_.extract(layer.id)) {
            view = found.mapped();
            view->setLayer(layer, size(), frameSize_, isSelected);
        } else {
            const QUuid id = layer.id;
            view = new LayerHandleView(
                layer, size(), frameSize_, isSelected, isPreview_,
                [this, id] { layerManager_.selectLayer(id, isPreview_); },
                [this](const CompositedLayer& edited) { layerManager_.update(edited, isPreview_); },
                &layerManager_, this);
            view->show();
        }
        // In drawing order: the last raised lies on top.
        view->raise();
        kept.emplace(layer.id, view);
    }
    for (auto& [id, gone] : handles_)
        delete gone;
    handles_ = std::move(kept);
}

} // namespace tessaroy::views
