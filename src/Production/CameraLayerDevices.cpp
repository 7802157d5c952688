/*
 * Carries a camera's device id between a layer's stored JSON and the running feeds. When saving,
 * collect looks up the device of the camera layers and annotate writes it into their entries. When
 * loading, learn reads it back into a map that remember installs, and reconnect uses that map to
 * put the id of the running feed into the layer. The saved map goes by layer id alone, because the
 * feed id in a stored layer may no longer belong to a running feed.
 */
#include "Production/CameraLayerDevices.h"

#include "Devices/CameraFeed.h"
#include "Devices/CameraFeedManager.h"
#include "Platform/Json/JsonValues.h"

#include <algorithm>
#include <optional>

namespace tessaroy::production {

namespace {

const char* const deviceKey = "deviceId";

} // namespace

CameraLayerDevices::CameraLayerDevices(const devices::CameraFeedManager& feeds)
    : feeds_(feeds)
{
}

// An entry without a readable layer id or a text device id leaves `stored` as it was. A layer id
// met twice keeps the device read last.
void CameraLayerDevices::learn(const nlohmann::json& layerEntry, StoredDevices& stored)
{
    if (!layerEntry.is_object())
        return;
    const auto id = layerEntry.find("id");
    const auto source = layerEntry.find("source");
    if (id == layerEntry.end() || source == layerEntry.end() || !source->is_object())
        return;
    const auto device = source->find(deviceKey);
    const auto layerID = platform::uuidFromJson(*id);
    if (device != source->end() && device->is_string() && layerID)
        stored[*layerID] = device->get<std::string>();
}

std::string CameraLayerDevices::deviceOf(const CompositedLayer& layer) const
{
    const QUuid* feedID = layer.source.cameraFeedID();
    if (!feedID)
        return {};
    for (const auto& feed : feeds_.activeFeeds.get())
        if (feed && feed->id == *feedID)
            return feed->deviceInfo.deviceID;
    const auto stored = devices_.find(layer.id);
    return stored == devices_.end() ? std::string() : stored->second;
}

void CameraLayerDevices::collect(std::span<const CompositedLayer> layers, Devices& devices) const
{
    for (const CompositedLayer& layer : layers) {
        const QUuid* feedID = layer.source.cameraFeedID();
        if (!feedID)
            continue;
        // An unknown device comes back as an empty string and is left out, so annotate later adds
        // no key for it.
        if (std::string device = deviceOf(layer); !device.empty())
            devices[{layer.id, *feedID}] = std::move(device);
    }
}

void CameraLayerDevices::annotate(
    const Devices& devices, const CompositedLayer& layer, nlohmann::json& layerEntry)
{
    const QUuid* feedID = layer.source.cameraFeedID();
    if (!feedID)
        return;
    // The feed id is part of the key: a layer switched to another feed since collect ran finds
    // nothing here, rather than the device of its former camera.
    if (const auto device = devices.find({layer.id, *feedID}); device != devices.end())
        layerEntry["source"][deviceKey] = device->second;
}

bool CameraLayerDevices::reconnect(LayerStack& layers) const
{
    std::optional<std::vector<CompositedLayer>> changed;
    const auto& running = feeds_.activeFeeds.get();
    for (std::size_t at = 0; at < layers.size(); ++at) {
        const CompositedLayer& layer = layers[at];
        const QUuid* feedID = layer.source.cameraFeedID();
        const auto stored = feedID ? devices_.find(layer.id) : devices_.end();
        if (stored == devices_.end())
            continue;
        const auto feed = std::find_if(running.begin(), running.end(),
            [&](const auto& each) { return each && each->deviceInfo.deviceID == stored->second; });
        // A layer already on its device's feed is skipped, so a second call in a row reports no
        // change.
        if (feed == running.end() || (*feed)->id == *feedID)
            continue;
        if (!changed)
            changed = layers.copy();
        (*changed)[at].source = LayerSource::camera((*feed)->id);
    }
    if (changed)
        layers = std::move(*changed);
    // Moving out of an optional leaves it engaged, so this still tells whether a copy was made.
    return changed.has_value();
}

} // namespace tessaroy::production
