/*
 * Edits the program and preview layer stacks, with `isPreview` choosing the one a call works on.
 * An edit builds a new stack and hands it to `replace`, which swaps it in and lets the old one go
 * in the background; `objectWillChange` is emitted after the swap. Audio taps and meters are kept
 * by layer id, one set for both stacks, and are dropped as layers leave. `take` moves the preview
 * onto the program by way of `pushPreviewToProgram`.
 */
#include "Production/LayerStackManager.h"

#include "Platform/Runtime/ReleaseInBackground.h"
#include "Video/PlayerAudioTap.h"

#include <QSet>

#include <algorithm>

namespace tessaroy::production {

// The last two stacks go the same way as replaced ones, so a long stack does not hold up whoever
// destroys the manager.
LayerStackManager::~LayerStackManager()
{
    platform::releaseInBackground(layers.release());
    platform::releaseInBackground(previewLayers.release());
}

const LayerStackManager::Layers& LayerStackManager::layersOf(bool isPreview) const
{
    return isPreview ? previewLayers.get() : layers.get();
}

void LayerStackManager::setLayers(Layers newLayers, bool isPreview)
{
    replace(std::move(newLayers), isPreview);
    // Must follow the swap: it looks the ids up in the stacks as they now stand.
    dropAudioOfGoneLayers();
    objectWillChange.emit();
}

void LayerStackManager::update(const CompositedLayer& layer, bool isPreview)
{
    std::vector<CompositedLayer> list = layersOf(isPreview).copy();
    const auto found = std::find_if(
        list.begin(), list.end(), [&](const CompositedLayer& each) { return each.id == layer.id; });
    // An unknown id changes nothing and announces nothing. A known one has its whole value
    // replaced, `zIndex` included, at the same place in the list.
    if (found == list.end())
        return;
    *found = layer;
    replace(std::move(list), isPreview);
    objectWillChange.emit();
}

void LayerStackManager::selectLayer(std::optional<QUuid> id, bool isPreview)
{
    (isPreview ? selectedPreviewLayerID : selectedLayerID) = id;
    objectWillChange.emit();
}

void LayerStackManager::beginEditingLayer(QUuid id, bool isPreview)
{
    (isPreview ? editingPreviewLayerID : editingLayerID) = id;
    objectWillChange.emit();
}

void LayerStackManager::endEditing(bool isPreview)
{
    (isPreview ? editingPreviewLayerID : editingLayerID) = std::nullopt;
    objectWillChange.emit();
}

void LayerStackManager::removeLayer(QUuid id, bool isPreview)
{
    std::vector<CompositedLayer> list = layersOf(isPreview).copy();
    std::erase_if(list, [&](const CompositedLayer& each) { return each.id == id; });
    replace(std::move(list), isPreview);
    auto& selected = isPreview ? selectedPreviewLayerID : selectedLayerID;
    if (selected.get() == id)
        selected = std::nullopt;
    dropAudio(id);
    objectWillChange.emit();
}

// `to` is a gap in the list as it stands before the move, from 0 to the count, so the count itself
// means the end. Positions are checked before anything is touched, so a refused move leaves the
// stack as it was.
std::expected<void, LayerStackError> LayerStackManager::moveLayer(
    const std::set<int>& from, int to, bool isPreview)
{
    const auto& current = layersOf(isPreview);
    const int count = int(current.size());
    if (to < 0 || to > count
        || std::any_of(from.begin(), from.end(), [&](int at) { return at < 0 || at >= count; }))
        return std::unexpected(LayerStackError::positionOutOfRange);
    std::vector<CompositedLayer> moved;
    std::vector<CompositedLayer> before;
    std::vector<CompositedLayer> after;
    // Walking upwards keeps the moved layers in their stored order. With A B C D, `from` {0} and
    // `to` 3, `before` is B C, `moved` is A and `after` is D, which gives B C A D.
    for (int at = 0; at < count; ++at) {
        if (from.contains(at))
            moved.push_back(current[std::size_t(at)]);
        else
            (at < to ? before : after).push_back(current[std::size_t(at)]);
    }
    std::vector<CompositedLayer> reordered = std::move(before);
    reordered.insert(reordered.end(), moved.begin(), moved.end());
    reordered.insert(reordered.end(), after.begin(), after.end());
    // Renumbers the whole stack from 0, so that `zIndex` agrees with the new stored order.
    for (std::size_t at = 0; at < reordered.size(); ++at)
        reordered[at].zIndex = std::int64_t(at);
    replace(std::move(reordered), isPreview);
    objectWillChange.emit();
    return {};
}

void LayerStackManager::addCameraLayer(QUuid feedID, QString name, bool isPreview)
{
    // Leaves the selection alone, unlike the overload that is given a place and size.
    append(newLayer(std::move(name), defaultCameraCenter, defaultCameraSize, LayerSource::camera(feedID)),
        false, isPreview);
}

void LayerStackManager::addCameraLayer(
    QUuid feedID, QString name, CompositedLayer::Point centerNorm, CompositedLayer::Size sizeNorm)
{
    append(newLayer(std::move(name), centerNorm, sizeNorm, LayerSource::camera(feedID)), true);
}

void LayerStackManager::addMediaLayer(
    const media::MediaFile& file, CompositedLayer::Point centerNorm, CompositedLayer::Size sizeNorm)
{
    append(newLayer(file.name, centerNorm, sizeNorm, LayerSource::media(file)), true);
}

// `zIndex` is not set here; `append` assigns it once the target stack is known.
CompositedLayer LayerStackManager::newLayer(
    QString name, CompositedLayer::Point centerNorm, CompositedLayer::Size sizeNorm, LayerSource source)
{
    CompositedLayer layer;
    layer.name = std::move(name);
    layer.centerNorm = centerNorm;
    layer.sizeNorm = sizeNorm;
    layer.source = std::move(source);
    return layer;
}

// A null tap takes the layer's entry out, so the map holds no null taps.
void LayerStackManager::registerPiPAudioTap(QUuid layerID, std::shared_ptr<video::PlayerAudioTap> tap)
{
    if (tap)
        pipAudioTaps_[layerID] = std::move(tap);
    else
        pipAudioTaps_.erase(layerID);
}

std::shared_ptr<video::PlayerAudioTap> LayerStackManager::pipAudioTap(QUuid layerID) const
{
    const auto found = pipAudioTaps_.find(layerID);
    return found == pipAudioTaps_.end() ? nullptr : found->second;
}

void LayerStackManager::updatePiPAudioMeter(QUuid layerID, float rms, float peak)
{
    // Fed on every compositor tick: announce only a new reading.
    const AudioMeter reading {rms, peak};
    if (const auto found = pipAudioMeters->find(layerID);
        found != pipAudioMeters->end() && found->second == reading)
        return;
    auto meters = pipAudioMeters.get();
    meters[layerID] = reading;
    pipAudioMeters = std::move(meters);
}

void LayerStackManager::pushPreviewToProgram(bool overwrite)
{
    const auto& preview = previewLayers.get();
    if (overwrite) {
        replace(preview, false);
        dropAudioOfGoneLayers();
    } else {
        std::vector<CompositedLayer> program = layers->copy();
        // One below the next free index, because the loop raises it before use. With a highest
        // program index of 4 the copies get 5, 6 and so on; on an empty program they start at 1.
        std::int64_t zIndex = program.empty() ? 0 : nextZIndex() - 1;
        // Ids looked up in a set: a long preview pushed onto a long program stays one pass over each.
        QSet<QUuid> taken;
        taken.reserve(qsizetype(program.size() + preview.size()));
        for (const CompositedLayer& each : program)
            taken.insert(each.id);
        for (CompositedLayer copy : preview) {
            // A layer already on the program gets a fresh id, since selection, taps and meters
            // find layers by id. The new id joins the set too, so later copies are checked against
            // it.
            if (taken.contains(copy.id))
                copy.id = QUuid::createUuid();
            taken.insert(copy.id);
            copy.zIndex = ++zIndex;
            program.push_back(std::move(copy));
        }
        replace(std::move(program), false);
    }
    selectedLayerID = std::nullopt;
    editingLayerID = std::nullopt;
    objectWillChange.emit();
}

void LayerStackManager::take()
{
    if (takeKeepsProgramLayers())
        return;
    const std::optional<QUuid> selected = selectedPreviewLayerID.get();
    pushPreviewToProgram(true);
    // Set after the push, which clears the program selection. The overwriting push keeps layer
    // ids, so the preview's selected id still names the same layer on the program.
    selectedLayerID = selected;
    // Emptied only after the push: the audio of these layers survives because the program already
    // holds their ids.
    replace({}, true);
    selectedPreviewLayerID = std::nullopt;
    editingPreviewLayerID = std::nullopt;
    objectWillChange.emit();
}

std::int64_t LayerStackManager::nextZIndex(bool isPreview) const
{
    const auto& list = layersOf(isPreview);
    if (list.empty())
        return 1;
    // Searches the whole stack because the last layer need not have the highest index: `setLayers`
    // and `update` store `zIndex` as given.
    const auto highest = std::max_element(list.begin(), list.end(),
        [](const CompositedLayer& a, const CompositedLayer& b) { return a.zIndex < b.zIndex; });
    return highest->zIndex + 1;
}

void LayerStackManager::append(CompositedLayer layer, bool select, bool isPreview)
{
    layer.zIndex = nextZIndex(isPreview);
    // Read before the layer is moved into the stack.
    const QUuid id = layer.id;
    replace(layersOf(isPreview).with(std::move(layer)), isPreview);
    if (select)
        (isPreview ? selectedPreviewLayerID : selectedLayerID) = id;
    objectWillChange.emit();
}

// Neither announces the change nor touches taps and meters; that is left to the callers.
void LayerStackManager::replace(Layers newLayers, bool isPreview)
{
    // A stack of tens of thousands of layers takes the main thread a while to free.
    platform::releaseInBackground(stack(isPreview).exchange(std::move(newLayers)));
}

void LayerStackManager::dropAudio(const QUuid& layerID)
{
    pipAudioTaps_.erase(layerID);
    if (pipAudioMeters->contains(layerID)) {
        auto meters = pipAudioMeters.get();
        meters.erase(layerID);
        pipAudioMeters = std::move(meters);
    }
}

// An id on either stack keeps its tap and meter, so a layer that left only one of them loses
// nothing.
void LayerStackManager::dropAudioOfGoneLayers()
{
    const auto onAStack = [this](const QUuid& id) {
        const auto hasID = [&](const CompositedLayer& layer) { return layer.id == id; };
        return std::ranges::any_of(layers.get(), hasID) || std::ranges::any_of(previewLayers.get(), hasID);
    };
    std::erase_if(pipAudioTaps_, [&](const auto& entry) { return !onAStack(entry.first); });
    auto meters = pipAudioMeters.get();
    // The edited copy is stored only if an entry went, so an unchanged set of meters is not
    // assigned again.
    if (std::erase_if(meters, [&](const auto& entry) { return !onAStack(entry.first); }) > 0)
        pipAudioMeters = std::move(meters);
}

} // namespace tessaroy::production
