// The PTZ addresses the operator of this machine has confirmed. A project says where its cameras'
// control listens, but a project may come from anyone: an address is steered only once it was
// confirmed here, in the PTZ Control dialog (an address typed there counts). Kept per machine in
// the user's settings, never in a project. Main thread only, as the settings it reads.
#pragma once

#include "Platform/Settings/UserDefaults.h"
#include "Project/CameraPTZSettings.h"

namespace tessaroy::project {

class ConfirmedPTZAddresses {
public:
    explicit ConfirmedPTZAddresses(platform::UserDefaults& settings = platform::UserDefaults::standard());

    // Whether the address and port of `camera` were confirmed; the host name's case does not count.
    bool contains(const CameraPTZSettings& camera) const;
    // Written through at once: a confirmation outlives a crash.
    void confirm(const CameraPTZSettings& camera);

private:
    platform::UserDefaults& settings_;
};

} // namespace tessaroy::project
