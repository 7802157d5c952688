// Camera layers name their camera by the feed id, and a feed gets a new id each time it is made (a
// new start, a reopened project, a camera plugged in again). The project keeps the camera's device id
// beside it, in the layer's stored source; this remembers those device ids and points a camera layer
// at the running feed of its device, when the project opens and whenever a camera comes up later.
// Owned by the project bridge; main thread only, but for the static calls. The feed manager must
// outlive it.
#pragma once

#include "Production/CompositedLayer.h"
#include "Production/LayerStack.h"

#include <QUuid>

#include <nlohmann/json.hpp>

#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace tessaroy::devices {
class CameraFeedManager;
}

namespace tessaroy::production {

class CameraLayerDevices {
public:
    // The device of a camera layer by its id and the feed it shows: what annotate writes, taken on
    // the main thread for an encode that runs elsewhere.
    using Devices = std::map<std::pair<QUuid, QUuid>, std::string>;

    // The device stored with a camera layer, by layer id.
    using StoredDevices = std::map<QUuid, std::string>;

    explicit CameraLayerDevices(const devices::CameraFeedManager& feeds);

    // The devices stored with a project's camera layers, in place of what an earlier project taught it.
    void remember(StoredDevices stored) { devices_ = std::move(stored); }
    // Adds the device of a stored camera layer entry (of a stack or of a scene) to `stored`. Any thread.
    static void learn(const nlohmann::json& layerEntry, StoredDevices& stored);
    // Adds to `devices` the device of each camera layer of `layers`: its running feed's, else the one
    // it was stored with.
    void collect(std::span<const CompositedLayer> layers, Devices& devices) const;
    // Adds the camera's device id, as `devices` names it, to a camera layer's stored entry. Any thread.
    static void annotate(const Devices& devices, const CompositedLayer& layer, nlohmann::json& layerEntry);
    // Points every camera layer whose feed is not running at the running feed of its device; true when
    // one changed. The layers are copied only then.
    bool reconnect(LayerStack& layers) const;

private:
    std::string deviceOf(const CompositedLayer& layer) const;

    const devices::CameraFeedManager& feeds_;
    StoredDevices devices_;
};

} // namespace tessaroy::production
