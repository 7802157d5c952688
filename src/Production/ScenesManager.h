// The operator's saved scenes, in creation order, and the selected one: create from the program stack,
// apply to a layer stack manager, duplicate, rename, delete. Writes no file itself: the project bridge
// keeps the scenes in the current project and puts them back when a project opens. Owned by the main
// window's content; main thread only.
#pragma once

#include "Production/SceneLayout.h"

#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"

#include <optional>
#include <vector>

namespace tessaroy::production {

class LayerStackManager;

class ScenesManager final : public platform::ObservableObject {
public:
    ScenesManager() = default;
    ~ScenesManager() override;

    platform::Published<std::vector<SceneLayout>> scenes {this, {}};
    platform::Published<std::optional<QUuid>> selectedSceneID {this, std::nullopt};

    // Without a name: "Scene " and the count of scenes after this one is added. Selects the new scene.
    void createScene(LayerStack layers, std::optional<QString> name = std::nullopt);
    // Replaces the program stack and clears its selection.
    void applyScene(const SceneLayout& scene, LayerStackManager& layerStackManager) const;
    // Ids are taken by value: a caller may pass the id of a scene in the list these calls replace.
    void deleteScene(QUuid id);
    // Appends a copy with a new id named "<name> Copy".
    void duplicateScene(QUuid id);
    void renameScene(QUuid id, QString name);
    // Stores the list, the one it replaces freed off the main thread.
    void replace(std::vector<SceneLayout> list);
};

} // namespace tessaroy::production
