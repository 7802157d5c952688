/*
 * Turns a key press into a tool, a transform mode or a deletion. Modifiers are checked first, then
 * the tools' keys, then the remaining fixed keys, and the result tells the caller whether the key
 * was used up.
 */
#include "Views/VirtualProduction/Workspace/StudioWorkspaceKeys.h"

#include "Views/VirtualProduction/Workspace/StudioWorkspaceState.h"

namespace tessaroy::views {

QKeySequence studioWorkspaceToolKey(StudioToolType tool)
{
    switch (tool) {
    case StudioToolType::select:
        return QKeySequence(Qt::Key_Tab);
    case StudioToolType::ledWall:
        return QKeySequence(Qt::Key_L);
    case StudioToolType::camera:
        return QKeySequence(Qt::Key_C);
    case StudioToolType::setPiece:
        return QKeySequence(Qt::Key_P);
    case StudioToolType::light:
        return QKeySequence();
    case StudioToolType::staging:
        return QKeySequence(Qt::Key_T);
    }
    return QKeySequence();
}

bool applyStudioWorkspaceKey(int key, Qt::KeyboardModifiers modifiers, StudioWorkspaceState& state,
    const std::function<void()>& deleteSelectedObjects)
{
    // The keypad flag is masked out, so the keypad's Enter passes. Ctrl+C still has Ctrl left and
    // is refused, so it does not choose the camera tool.
    if ((modifiers & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    for (StudioToolType tool : allStudioToolTypes) {
        // The light's empty sequence equals no real key. Tools are tried before the modes, so a
        // tool given G, R or S would hide that mode.
        if (studioWorkspaceToolKey(tool) == QKeySequence(key)) {
            state.selectedTool = tool;
            return true;
        }
    }
    const auto setMode = [&state](TransformMode mode) { state.transformMode = mode; };
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return true;
    // The callback must be set, as calling an empty std::function throws. The key is consumed even
    // when nothing is selected.
    case Qt::Key_Backspace: deleteSelectedObjects(); return true;
    case Qt::Key_G: setMode(TransformMode::move); return true;
    case Qt::Key_R: setMode(TransformMode::rotate); return true;
    case Qt::Key_S: setMode(TransformMode::scale); return true;
    default: return false;
    }
}

} // namespace tessaroy::views
