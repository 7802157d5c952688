// Stands in for the production manager and its switcher, which a later part of the application
// builds: records what the project asked of them. Main thread.
#pragma once

#include "Project/ProductionManagerInterface.h"

#include <QStringList>

namespace tessaroy::project {

class FakeSwitcher final : public StudioModeSwitcher {
public:
    bool studioModeEnabled() const override { return enabled; }
    void setStudioModeEnabled(bool value) override
    {
        // Setting the value already held counts as nothing: from false, setting true, true, false
        // leaves `changes` at 2.
        if (value == enabled)
            return;
        enabled = value;
        ++changes;
    }

    // Public, so a test can set the starting mode directly without adding to `changes`.
    bool enabled = false;
    int changes = 0;
};

// Keeps plain state that tests read or preset, and logs in `calls` the name changes, template
// loads, mode switches and program switches. The other setters change state without a log entry.
class FakeProduction final : public ProductionManagerInterface {
public:
    StudioModeSwitcher& previewProgramManager() override { return switcher; }
    QString currentStudioName() const override { return studioName; }
    void setCurrentStudioName(const QString& name) override
    {
        studioName = name;
        // Logged even when the name is the same as before, so repeated calls show up.
        calls << QStringLiteral("name ") + name;
    }
    bool hasUnsavedChanges() const override { return unsaved; }
    void setHasUnsavedChanges(bool value) override { unsaved = value; }
    StudioTemplate currentTemplate() const override { return studioTemplate; }
    void setCurrentTemplate(StudioTemplate value) override { studioTemplate = value; }
    void loadTemplate(StudioTemplate value) override
    {
        // Ends in the same state as setCurrentTemplate(); only the entry in `calls` tells a load
        // from a plain set.
        studioTemplate = value;
        calls << QStringLiteral("load %1").arg(int(value));
    }
    void switchToVirtualMode() override { calls << QStringLiteral("virtual"); }
    void switchToLiveMode() override { calls << QStringLiteral("live"); }
    // Takes the id by value, so the coroutine holds its own copy. Nothing in the body waits.
    QCoro::Task<> switchProgram(QString deviceId) override
    {
        calls << QStringLiteral("program ") + deviceId;
        programCamera = deviceId;
        co_return;
    }
    std::optional<QString> selectedPreviewCameraID() const override { return previewCamera; }
    void setSelectedPreviewCameraID(const std::optional<QString>& id) override { previewCamera = id; }
    std::optional<QString> selectedProgramCameraID() const override { return programCamera; }
    // Writes the same field as switchProgram() but logs nothing, so restoring a selection and
    // switching the program stay distinguishable.
    void setSelectedProgramCameraID(const std::optional<QString>& id) override { programCamera = id; }

    FakeSwitcher switcher;
    QString studioName = QStringLiteral("Default Studio");
    // Starts true, so reading false shows that something cleared it.
    bool unsaved = true;
    StudioTemplate studioTemplate = StudioTemplate::custom;
    std::optional<QString> previewCamera;
    std::optional<QString> programCamera;
    // In call order, so a test can compare whole sequences such as "name A", "live".
    QStringList calls;
};

} // namespace tessaroy::project
