// The picture-in-picture layers drawn over the two monitors: the program stack `layers`, the preview
// stack `previewLayers`, each with its selected layer and the layer whose title is being edited, and per
// layer id the audio tap of its media and the latest meter reading. Adds work on the program stack
// unless a camera or title is asked for on preview, where the operator prepares the next look; a new
// layer lies one above the highest zIndex of its stack (1 in an empty stack). Draws, plays and saves
// nothing: it is the model the views and the bus compositors read, and the views edit.
//
// It holds the one take rule for layers, which the switcher's take applies for every control that cuts
// or transitions: the program layers stay on air across a cut unless a prepared (non-empty) preview
// stack replaces them; a prepared stack is used up by the take that puts it on air, so the next take
// keeps it there instead of bringing the replaced layers back.
//
// Owned by the production manager, whose bus compositors draw both stacks; the windows take it from
// there. Main thread only.
#pragma once

#include "Production/CompositedLayer.h"
#include "Production/LayerStack.h"
#include "Production/LayerStackError.h"

#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"

#include <QUuid>

#include <expected>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace tessaroy::video {
class PlayerAudioTap;
}

namespace tessaroy::production {

class UnifiedProductionManager;

class LayerStackManager final : public platform::ObservableObject {
public:
    struct AudioMeter {
        float rms = 0;
        float peak = 0;
        bool operator==(const AudioMeter&) const = default;
    };
    using Layers = LayerStack;

    static constexpr CompositedLayer::Point defaultCameraCenter {0.82, 0.82};
    static constexpr CompositedLayer::Size defaultCameraSize {0.25, 0.25};
    static constexpr CompositedLayer::Size defaultMediaSize {0.35, 0.35};

    LayerStackManager() = default;
    ~LayerStackManager() override;

    platform::Published<Layers> layers {this, {}};
    platform::Published<std::optional<QUuid>> selectedLayerID {this, std::nullopt};
    platform::Published<std::optional<QUuid>> editingLayerID {this, std::nullopt};
    platform::Published<Layers> previewLayers {this, {}};
    platform::Published<std::optional<QUuid>> selectedPreviewLayerID {this, std::nullopt};
    platform::Published<std::optional<QUuid>> editingPreviewLayerID {this, std::nullopt};
    platform::Published<std::map<QUuid, AudioMeter>> pipAudioMeters {this, {}};

    // Kept without owning it; nothing here calls it.
    void setProductionManager(UnifiedProductionManager* manager) { productionManager_ = manager; }

    const Layers& layersOf(bool isPreview) const;
    // Replaces the stack; the taps and readings of layers on neither stack then go (a scene or a
    // project that replaces the layers leaves none behind).
    void setLayers(Layers layers, bool isPreview);
    // Replaces the first layer with the same id; nothing (and no announcement) when there is none.
    void update(const CompositedLayer& layer, bool isPreview = false);
    void selectLayer(std::optional<QUuid> id, bool isPreview);
    void beginEditingLayer(QUuid id, bool isPreview = false);
    void endEditing(bool isPreview = false);
    // Removes every layer with the id, and its tap and reading.
    void removeLayer(QUuid id, bool isPreview = false);
    // Moves the layers at `from` before the layer that stood at `to` (the length: to the end), then
    // renumbers the stack's zIndex by position. Positions outside the stack are refused, unchanged.
    std::expected<void, LayerStackError> moveLayer(const std::set<int>& from, int to, bool isPreview = false);

    // Puts the layer on top of the stack (its zIndex one above the highest), selected when `select`.
    void append(CompositedLayer layer, bool select, bool isPreview = false);
    // One above the highest zIndex of the stack; 1 when it is empty.
    std::int64_t nextZIndex(bool isPreview = false) const;
    // Leaves the stack's selection as it was.
    void addCameraLayer(QUuid feedID, QString name, bool isPreview = false);
    void addCameraLayer(
        QUuid feedID, QString name, CompositedLayer::Point centerNorm, CompositedLayer::Size sizeNorm);
    void addMediaLayer(const media::MediaFile& file, CompositedLayer::Point centerNorm,
        CompositedLayer::Size sizeNorm = defaultMediaSize);

    // A null tap removes the entry.
    void registerPiPAudioTap(QUuid layerID, std::shared_ptr<video::PlayerAudioTap> tap);
    std::shared_ptr<video::PlayerAudioTap> pipAudioTap(QUuid layerID) const;
    void updatePiPAudioMeter(QUuid layerID, float rms, float peak);

    // Overwrite: program becomes a copy of preview, and the taps and readings of the program layers it
    // drops go too. Append: copies go on top of program; a copy whose id program already holds gets a
    // new id, so one stack never holds two layers with one id.
    void pushPreviewToProgram(bool overwrite);

    // The take rule, applied by the switcher's take. Without a prepared preview stack nothing changes:
    // the program layers stay on air, selected and edited as they were. With one, it goes on air with
    // its selection and preview is left empty, as the bus is; the program layers it replaces leave the
    // air with their taps and readings, like what the program bus showed. An in-place title edit ends.
    void take();
    // The next take keeps the program layers on air: there is no prepared preview stack.
    bool takeKeepsProgramLayers() const { return previewLayers->empty(); }

private:
    platform::Published<Layers>& stack(bool isPreview) { return isPreview ? previewLayers : layers; }
    static CompositedLayer newLayer(
        QString name, CompositedLayer::Point centerNorm, CompositedLayer::Size sizeNorm, LayerSource source);
    // Stores the stack, the one it replaces freed off the main thread.
    void replace(Layers newLayers, bool isPreview);
    void dropAudio(const QUuid& layerID);
    void dropAudioOfGoneLayers();

    UnifiedProductionManager* productionManager_ = nullptr;
    std::map<QUuid, std::shared_ptr<video::PlayerAudioTap>> pipAudioTaps_;
};

} // namespace tessaroy::production
