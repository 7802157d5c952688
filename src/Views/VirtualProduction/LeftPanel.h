// "Studio Tools", the left panel of the virtual production screen: live figures of the stage,
// camera discovery, the key legend, the selection, the running feeds and the developer tools.
// It shows what the screen, the stage and the feeds hold now. Main thread only.
#pragma once

#include "Views/VirtualProduction/RebuildingPanel.h"
#include "Views/VirtualProduction/VirtualProductionState.h"

#include "Studio/VirtualStudioManager.h"

#include "Devices/CameraFeedManager.h"

#include "Views/Diagnostics/CameraDiagnosticsKind.h"

#include <functional>

namespace tessaroy::views {

class LeftPanel final : public RebuildingPanel {
public:
    struct Actions {
        std::function<void()> discoverCameras;
        std::function<void()> debugCameras;
        std::function<void()> testCameraAccess;
        std::function<void()> testLEDWallMaterials;
        std::function<void()> runFullDiagnostic;
        std::function<void(CameraDiagnosticsKind)> openDiagnosticsWindow;
    };

    static constexpr int panelWidth = 280;

    LeftPanel(studio::VirtualStudioManager& stage, VirtualProductionState& state, devices::CameraFeedManager& feeds,
        Actions actions, QWidget* parent = nullptr);

protected:
    void build(QVBoxLayout& column) override;

private:
    void addCameraManagement(QVBoxLayout& column);
    void addShortcuts(QVBoxLayout& column);
    void addSelectedObjects(QVBoxLayout& column);
    void addLiveFeeds(QVBoxLayout& column);
    void addDebugTools(QVBoxLayout& column);

    studio::VirtualStudioManager& m_stage;
    VirtualProductionState& m_state;
    devices::CameraFeedManager& m_feeds;
    Actions m_actions;
};

} // namespace tessaroy::views
