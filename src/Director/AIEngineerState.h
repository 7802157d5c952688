// What the automatic director's view model shows of itself: whether it runs and which source it treats
// as on program. Member of the view model; main thread only.
#pragma once

#include <QString>

#include <optional>

namespace tessaroy::director {

struct AIEngineerState {
    bool isEnabled = false;
    std::optional<QString> currentProgramSource;
};

} // namespace tessaroy::director
