// The production manager as the project sees it (ProductionManagerInterface): what applying a
// project's template and routing to the live production uses, over one UnifiedProductionManager.
// Made by the main window for each application; holds the manager, which must outlive it.
// Main thread only.
#pragma once

#include "Project/ProductionManagerInterface.h"
#include "Project/StudioModeSwitcher.h"

namespace tessaroy::production {

class UnifiedProductionManager;

class ProductionProjectBridge final : public project::ProductionManagerInterface {
public:
    explicit ProductionProjectBridge(UnifiedProductionManager& production);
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
    UnifiedProductionManager& production_;
    std::unique_ptr<Switcher> switcher_;
};

} // namespace tessaroy::production
