#include "Production/ScenesManager.h"

#include "Production/LayerStackManager.h"

#include "Platform/Runtime/ReleaseInBackground.h"

#include <algorithm>

namespace tessaroy::production {

ScenesManager::~ScenesManager()
{
    platform::releaseInBackground(scenes.release());
}

void ScenesManager::replace(std::vector<SceneLayout> list)
{
    // Scenes of tens of thousands of layers take the main thread a while to free.
    platform::releaseInBackground(scenes.exchange(std::move(list)));
}

void ScenesManager::createScene(LayerStack layers, std::optional<QString> name)
{
    SceneLayout scene;
    scene.name = name.value_or(QStringLiteral("Scene %1").arg(scenes->size() + 1));
    scene.layers = std::move(layers);
    const QUuid id = scene.id;
    auto list = scenes.get();
    list.push_back(std::move(scene));
    replace(std::move(list));
    selectedSceneID = id;
}

void ScenesManager::applyScene(const SceneLayout& scene, LayerStackManager& layerStackManager) const
{
    // Through the stack's own setter, so the audio of the layers the scene replaces goes with them.
    layerStackManager.setLayers(scene.layers, false);
    // Cleared after the stack is replaced: what follows the selection then walks the scene's layers,
    // not a long stack about to go.
    if (layerStackManager.selectedLayerID.get())
        layerStackManager.selectedLayerID = std::nullopt;
}

void ScenesManager::deleteScene(QUuid id)
{
    auto list = scenes.get();
    std::erase_if(list, [&](const SceneLayout& scene) { return scene.id == id; });
    replace(std::move(list));
    if (selectedSceneID.get() == id)
        selectedSceneID = std::nullopt;
}

void ScenesManager::duplicateScene(QUuid id)
{
    const auto& list = scenes.get();
    const auto found
        = std::find_if(list.begin(), list.end(), [&](const SceneLayout& scene) { return scene.id == id; });
    if (found == list.end())
        return;
    SceneLayout copy = *found;
    copy.id = QUuid::createUuid();
    copy.name += QStringLiteral(" Copy");
    auto updated = list;
    updated.push_back(std::move(copy));
    replace(std::move(updated));
}

void ScenesManager::renameScene(QUuid id, QString name)
{
    auto list = scenes.get();
    const auto found
        = std::find_if(list.begin(), list.end(), [&](const SceneLayout& scene) { return scene.id == id; });
    if (found == list.end())
        return;
    found->name = std::move(name);
    replace(std::move(list));
}

} // namespace tessaroy::production
