#include "Views/Monitor/LayersInteractiveOverlay.h"

#include "Production/LayerStackManager.h"

#include <algorithm>

namespace tessaroy::views {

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
    auto stack = layerManager_.layersOf(isPreview_);
    std::stable_sort(stack.begin(), stack.end(),
        [](const production::CompositedLayer& a, const production::CompositedLayer& b) {
            return a.zIndex < b.zIndex;
        });
    const std::optional<QUuid>& selected
        = isPreview_ ? layerManager_.selectedPreviewLayerID.get() : layerManager_.selectedLayerID.get();
    std::map<QUuid, LayerHandleView*> kept;
    for (const production::CompositedLayer& layer : stack) {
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
                [this](
                    const production::CompositedLayer& edited) { layerManager_.update(edited, isPreview_); },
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
