#include "Views/VirtualProduction/Workspace/StudioWorkspaceKeys.h"

#include "Views/VirtualProduction/Workspace/StudioWorkspaceState.h"

namespace tessaroy::views {

bool applyStudioWorkspaceKey(int key, Qt::KeyboardModifiers modifiers, StudioWorkspaceState& state,
    const std::function<void()>& deleteSelectedObjects)
{
    if ((modifiers & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    const auto setMode = [&state](TransformMode mode) { state.transformMode = mode; };
    const auto setTool = [&state](StudioToolType tool) { state.selectedTool = tool; };
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return true;
    case Qt::Key_Backspace: deleteSelectedObjects(); return true;
    case Qt::Key_G: setMode(TransformMode::move); return true;
    case Qt::Key_R: setMode(TransformMode::rotate); return true;
    case Qt::Key_S: setMode(TransformMode::scale); return true;
    case Qt::Key_L: setTool(StudioToolType::ledWall); return true;
    case Qt::Key_C: setTool(StudioToolType::camera); return true;
    case Qt::Key_P: setTool(StudioToolType::setPiece); return true;
    case Qt::Key_Tab: setTool(StudioToolType::select); return true;
    case Qt::Key_T: setTool(StudioToolType::staging); return true;
    default: return false;
    }
}

} // namespace tessaroy::views
