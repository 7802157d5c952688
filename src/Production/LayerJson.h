// The stored JSON form of the layer model: a layer with its source, geometry, opacity, audio and
// keyer, and a saved scene with its layers. What the project keeps of the two layer stacks and the
// scenes; unknown keys are ignored, so older and newer writers can share a file. Pure; any thread.
#pragma once

#include "Production/CompositedLayer.h"
#include "Production/SceneLayout.h"

#include "Platform/Json/JsonDecodeError.h"
#include "Platform/Json/JsonKeyPath.h"

#include <nlohmann/json.hpp>

#include <expected>

namespace tessaroy::production {

nlohmann::json layerToJson(const CompositedLayer& layer);
std::expected<CompositedLayer, platform::JsonDecodeError> layerFromJson(
    const nlohmann::json& value, const platform::JsonKeyPath& path = {});

nlohmann::json sceneToJson(const SceneLayout& scene);
// Layers of the scene that do not decode are left out and counted in `lostLayers`.
std::expected<SceneLayout, platform::JsonDecodeError> sceneFromJson(
    const nlohmann::json& value, int& lostLayers, const platform::JsonKeyPath& path = {});

} // namespace tessaroy::production
