// The hub's loading flag and error slot. Loading reads nothing yet: the recent projects come
// from the stored list; the flag only rises and falls. Owned by the hub screen; main thread only.
#pragma once

#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"
#include "Project/ProjectError.h"

#include <optional>

namespace tessaroy::views {

class ProjectHubState final : public platform::ObservableObject {
public:
    platform::Published<bool> isLoading {this, false};
    platform::Published<std::optional<project::ProjectError>> error {this};

    void loadProjects();
};

} // namespace tessaroy::views
