// The "Scenes" section of the inspector: saves the program layer stack as a named scene ("New Scene"),
// lists the scenes in the order they were made, applies the selected one or any row's scene to program,
// and renames, duplicates and deletes scenes from a row's context menu. The scenes and their selection
// belong to the scenes manager, the layers to the layer stack manager; the panel keeps only which row
// is being renamed. Main thread only.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"
#include "Production/LayerStackManager.h"
#include "Production/ScenesManager.h"

#include <QUuid>
#include <QWidget>

#include <optional>

class QLabel;
class QListWidget;
class QMenu;
class QPushButton;

namespace tessaroy::views {

class SceneRow;

class ScenesPanel final : public QWidget {
    Q_OBJECT
public:
    ScenesPanel(production::ScenesManager& scenesManager, production::LayerStackManager& layerManager,
        QWidget* parent = nullptr);

    QPushButton* newSceneButton() const { return newScene_; }
    QPushButton* applyButton() const { return apply_; }
    QListWidget* list() const { return list_; }
    SceneRow* row(const QUuid& sceneID) const;
    // A row's context menu: "Rename", "Duplicate", "Delete".
    QMenu* contextMenu(const QUuid& sceneID);
    const std::optional<QUuid>& renamingSceneID() const { return renamingSceneID_; }

private:
    void refresh();
    void apply(const QUuid& sceneID);
    const production::SceneLayout* scene(const QUuid& sceneID) const;

    production::ScenesManager& scenesManager_;
    production::LayerStackManager& layerManager_;
    std::optional<QUuid> renamingSceneID_;
    QPushButton* newScene_;
    QPushButton* apply_;
    QLabel* emptyText_;
    QListWidget* list_;
    QMenu* menu_;
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
