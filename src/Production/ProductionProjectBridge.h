// The production manager as the project sees it (ProductionManagerInterface): what applying a
// project's template and routing to the live production uses, over one UnifiedProductionManager.
// It also carries the show between the production and the current project: when a project becomes
// current it puts the project's layer stacks, scenes, effect chains, AUTO duration, PTZ cameras,
// studio set and the director's switch into the production at once (before the next frame is
// drawn) and tells the user of what it could not restore; a template adds no stage to a project
// that keeps a set. Afterwards every change the production publishes is written into the
// document, which is then marked unsaved, and autosave and Save store it. The document is the only
// store. Made by the main window for each application; holds the manager, the scenes and the
// session, which must outlive it. Main thread only.
#pragma once

#include "Production/CameraLayerDevices.h"
#include "Production/ProductionRecordsEncoder.h"
#include "Production/ProjectStudioStage.h"

#include "Project/ProductionManagerInterface.h"
#include "Project/StudioModeSwitcher.h"

#include "Effects/EffectChain.h"
#include "Platform/Observe/SubscriptionBag.h"

#include <QString>

#include <map>
#include <memory>

namespace tessaroy::project {
class ProjectCoordinator;
class ProjectState;
} // namespace tessaroy::project

namespace tessaroy::studio {
class StudioSetChanges;
}

namespace tessaroy::production {

class ScenesManager;
class UnifiedProductionManager;

class ProductionProjectBridge final : public project::ProductionManagerInterface {
public:
    // Follows the session's current project from now on.
    ProductionProjectBridge(
        UnifiedProductionManager& production, ScenesManager& scenes, project::ProjectCoordinator& projects);
    ~ProductionProjectBridge() override;

    project::StudioModeSwitcher& previewProgramManager() override;
    QString currentStudioName() const override;
    void setCurrentStudioName(const QString& name) override;
    bool hasUnsavedChanges() const override;
    void setHasUnsavedChanges(bool unsaved) override;
    project::StudioTemplate currentTemplate() const override;
    void setCurrentTemplate(project::StudioTemplate studioTemplate) override;
    void loadTemplate(project::StudioTemplate studioTemplate) override;
    void switchToVirtualMode() override;
    void switchToLiveMode() override;
    QCoro::Task<> switchProgram(QString deviceId) override;
    std::optional<QString> selectedPreviewCameraID() const override;
    void setSelectedPreviewCameraID(const std::optional<QString>& deviceId) override;
    std::optional<QString> selectedProgramCameraID() const override;
    void setSelectedProgramCameraID(const std::optional<QString>& deviceId) override;

private:
    class Switcher;

    void attach(std::shared_ptr<project::ProjectState> document);
    void applyDocument();
    // Production to document (the layers and scenes through the encoder); marks the document unsaved
    // when something differs.
    void writeDocument();
    // What the encoder takes for `document`, while the production holds it.
    std::optional<ProductionRecordsEncoder::Snapshot> snapshot(const project::ProjectState& document);
    // Camera layers and LED walls whose camera came up under a new feed show it again.
    void reconnectCameraLayers();
    void observeChains();
    // Stages the document's studio set (tearing the last one down) and tells what it lacks.
    void stageStudio(const std::shared_ptr<project::ProjectState>& document);

    UnifiedProductionManager& production_;
    ScenesManager& scenes_;
    project::ProjectCoordinator& projects_;
    std::unique_ptr<Switcher> switcher_;
    std::shared_ptr<project::ProjectState> document_;
    CameraLayerDevices cameraDevices_;
    ProjectStudioStage stage_;
    ProductionRecordsEncoder encoder_;
    std::unique_ptr<studio::StudioSetChanges> studioChanges_;
    // Set while the production takes the document's state, whose echoes are no edits.
    bool applying_ = false;
    platform::SubscriptionBag subscriptions_;
    platform::SubscriptionBag chainSubscriptions_;
    // The chain table as last observed.
    std::map<QString, effects::SharedEffectChain> observedChains_;
};

} // namespace tessaroy::production
