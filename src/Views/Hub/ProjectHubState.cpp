/*
 * Raises and lowers the loading flag within one synchronous call.
 */
#include "Views/Hub/ProjectHubState.h"

namespace tessaroy::views {

void ProjectHubState::loadProjects()
{
    isLoading = true;
    isLoading = false;
}

} // namespace tessaroy::views
