// The virtual production screen's own state, shared by its viewport, panels, palette and keys.
// Made afresh with each screen (the stage itself belongs to the production); main thread only.
#pragma once

#include "Studio/StudioObject.h"
#include "Studio/StudioTool.h"

#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"

#include <QPointF>
#include <QString>
#include <QUuid>

#include <memory>
#include <set>

namespace tessaroy::views {

enum class ViewportViewMode { wireframe, solid, material };

class VirtualProductionState final : public platform::ObservableObject {
public:
    platform::Published<studio::StudioTool> selectedTool {this, studio::StudioTool::select};
    // The ids of the selected stage objects.
    platform::Published<std::set<QUuid>> selectedObjects {this, {}};
    platform::Published<std::shared_ptr<studio::StudioObject>> selectedObject {this, nullptr};
    platform::Published<bool> showingCommandPalette {this, false};
    platform::Published<bool> showingLeftPanel {this, true};
    platform::Published<bool> showingRightPanel {this, true};
    // Only the tool column and its add menu write it.
    platform::Published<bool> showingAddMenu {this, false};
    // Whether the asset drawer is there at all, and whether it is unfolded.
    platform::Published<bool> showingDraggableMenu {this, true};
    platform::Published<bool> draggableMenuExpanded {this, false};
    // Shown on request only, not at every visit.
    platform::Published<bool> showingObjectBrowser {this, false};
    platform::Published<bool> showingCameraFeedModal {this, false};
    platform::Published<std::shared_ptr<studio::StudioObject>> selectedLEDWallForFeed {this, nullptr};
    platform::Published<QString> searchText {this, {}};
    platform::Published<ViewportViewMode> viewMode {this, ViewportViewMode::solid};
    platform::Published<bool> snapToGrid {this, true};
    platform::Published<float> gridSize {this, 1.0f};
    platform::Published<float> cameraAzimuth {this, 0.0f};
    platform::Published<float> cameraElevation {this, 0.3f};
    platform::Published<float> cameraRoll {this, 0.0f};
    platform::Published<QPointF> currentMousePosition {this, {}};
    platform::Published<bool> isTrackingCursor {this, false};
};

} // namespace tessaroy::views
