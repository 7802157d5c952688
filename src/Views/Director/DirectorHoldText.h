// What keeps the running director from cutting as it should, or what it does with the sources it
// has, in the words an operator reads ("One camera: nothing to switch to", "One camera: switches
// only to Wide", "No people seen", "Follow needs a person in view"), or none when nothing holds it
// back. Read from the director's published state, people from the list the subject list shows; a
// free function, main thread.
#pragma once

#include "Director/AIEngineerState.h"

#include <QString>

#include <optional>

namespace tessaroy::views {

std::optional<QString> directorHoldText(const director::AIEngineerState& state);

} // namespace tessaroy::views
