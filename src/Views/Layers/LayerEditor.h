// How the layer controls write: each change starts from the copy of the layer the controls show, alters
// one field and hands the whole copy to the layer stack manager's `update`, which replaces the layer with
// the same id in the editor's stack, program or preview (and changes nothing once the layer has left
// it). Owned by the controls of one layer, each with its own copy; main thread only.
#pragma once

#include "Production/CompositedLayer.h"
#include "Production/LayerStackManager.h"

#include <functional>

namespace tessaroy::views {

class LayerEditor {
public:
    explicit LayerEditor(production::LayerStackManager& layerManager, bool isPreview = false)
        : layerManager_(layerManager)
        , isPreview_(isPreview)
    {
    }

    production::LayerStackManager& layerManager() const { return layerManager_; }
    bool isPreview() const { return isPreview_; }
    // The stack the edited layer belongs to.
    const production::LayerStackManager::Layers& stack() const { return layerManager_.layersOf(isPreview_); }
    const production::CompositedLayer& layer() const { return layer_; }
    // The copy later edits start from; the controls set it each time they show a layer.
    void setLayer(const production::CompositedLayer& layer) { layer_ = layer; }

    // The layer's latest audio levels; silence while the manager holds none.
    production::LayerStackManager::AudioMeter meterReading() const
    {
        const auto& meters = layerManager_.pipAudioMeters.get();
        const auto found = meters.find(layer_.id);
        return found == meters.end() ? production::LayerStackManager::AudioMeter {} : found->second;
    }

    void edit(const std::function<void(production::CompositedLayer&)>& change) const
    {
        production::CompositedLayer copy = layer_;
        change(copy);
        layerManager_.update(copy, isPreview_);
    }
    void remove() const { layerManager_.removeLayer(layer_.id, isPreview_); }

private:
    production::LayerStackManager& layerManager_;
    bool isPreview_;
    production::CompositedLayer layer_;
};

} // namespace tessaroy::views
