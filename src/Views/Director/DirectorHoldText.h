// Why the running director cannot cut as it should, in the words an operator reads ("One camera:
// nothing to switch to", "No people seen", "Follow needs a person in view"), or none when nothing
// holds it back. Read from the director's published state; a free function, main thread.
#pragma once

#include "Director/AIEngineerState.h"

#include <QString>

#include <optional>

namespace tessaroy::views {

std::optional<QString> directorHoldText(const director::AIEngineerState& state);

} // namespace tessaroy::views
