// What applying a project to the live production uses of the production manager: the studio
// name and template, the studio scene, virtual or live mode, the preview and program cameras
// and the unsaved mark in the toolbar. Implemented by the production manager; main thread only.
#pragma once

#include "Project/StudioModeSwitcher.h"
#include "Project/StudioTemplate.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <optional>

namespace tessaroy::project {

class ProductionManagerInterface {
public:
    virtual ~ProductionManagerInterface() = default;

    // Made on the first request and kept for the manager's life.
    virtual StudioModeSwitcher& previewProgramManager() = 0;

    virtual QString currentStudioName() const = 0;
    virtual void setCurrentStudioName(const QString& name) = 0;
    virtual bool hasUnsavedChanges() const = 0;
    virtual void setHasUnsavedChanges(bool unsaved) = 0;
    virtual StudioTemplate currentTemplate() const = 0;
    virtual void setCurrentTemplate(StudioTemplate studioTemplate) = 0;

    // Builds the template's studio scene, then makes it the current template.
    virtual void loadTemplate(StudioTemplate studioTemplate) = 0;
    // Both return at once; each starts a refresh of the camera devices on the main thread.
    virtual void switchToVirtualMode() = 0;
    virtual void switchToLiveMode() = 0;

    // Puts the camera with `deviceId` on program; nothing when it already is.
    virtual QCoro::Task<> switchProgram(QString deviceId) = 0;
    virtual std::optional<QString> selectedPreviewCameraID() const = 0;
    // Restarts the preview camera loop on that camera.
    virtual void setSelectedPreviewCameraID(const std::optional<QString>& deviceId) = 0;
    virtual std::optional<QString> selectedProgramCameraID() const = 0;
    // A plain value: the program camera loop is not restarted.
    virtual void setSelectedProgramCameraID(const std::optional<QString>& deviceId) = 0;
};

} // namespace tessaroy::project
