// The studio workspace's plain keys while it holds keyboard focus: G, R and S choose the
// transform mode; L, C, P, T and Tab the tool; Backspace deletes the selection; Return is taken
// and does nothing. Any modifier but the keypad's leaves the key to others. Main thread only.
#pragma once

#include "Views/StudioEditing/StudioToolType.h"

#include <QKeySequence>

#include <functional>

namespace tessaroy::views {

class StudioWorkspaceState;

// The plain key that chooses a tool here; none for the light, which has no key.
QKeySequence studioWorkspaceToolKey(StudioToolType tool);

// True when the key was one of the workspace's and is consumed.
bool applyStudioWorkspaceKey(int key, Qt::KeyboardModifiers modifiers, StudioWorkspaceState& state,
    const std::function<void()>& deleteSelectedObjects);

} // namespace tessaroy::views
