// The studio workspace's editing state, shared by its areas and its viewport: the tool, the
// transform mode, the shading, the selection, the side columns and the grid. Made with each
// workspace and never stored; the studio itself belongs to its manager. Main thread only.
#pragma once

#include "Views/StudioEditing/StudioToolType.h"

#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"

#include <QString>
#include <QUuid>

#include <array>
#include <optional>
#include <set>

namespace tessaroy::views {

// How the workspace viewport transforms the selection; not the transform controller's mode.
enum class TransformMode { move, rotate, scale };
inline constexpr std::array allTransformModes {TransformMode::move, TransformMode::rotate, TransformMode::scale};

// The shading of the workspace viewport.
enum class ViewMode { wireframe, solid, material };
inline constexpr std::array allViewModes {ViewMode::wireframe, ViewMode::solid, ViewMode::material};

QString transformModeName(TransformMode mode); // "Move", "Rotate", "Scale"
const char* transformModeIcon(TransformMode mode);
QString transformModeShortcut(TransformMode mode); // "G", "R", "S"
// Exactly a display name, case and spaces included.
std::optional<TransformMode> transformModeNamed(const QString& name);

QString viewModeName(ViewMode mode); // "Wireframe", "Solid", "Material"
const char* viewModeIcon(ViewMode mode);
std::optional<ViewMode> viewModeNamed(const QString& name);

class StudioWorkspaceState final : public platform::ObservableObject {
public:
    platform::Published<StudioToolType> selectedTool {this, StudioToolType::select};
    platform::Published<TransformMode> transformMode {this, TransformMode::move};
    platform::Published<ViewMode> viewMode {this, ViewMode::solid};
    // Studio object ids, virtual camera ids, and ids left over from a replaced scene.
    platform::Published<std::set<QUuid>> selectedObjects {this, {}};
    platform::Published<bool> showingProperties {this, true};
    platform::Published<bool> showingOutliner {this, true};
    // No control changes it: the viewport snaps to it and the status bar shows it for the
    // workspace's life.
    platform::Published<float> gridSize {this, 0.5f};
    platform::Published<bool> snapToGrid {this, true};
    // A set a template replaced is kept for undo.
    platform::Published<bool> canUndoTemplate {this, false};
};

} // namespace tessaroy::views
