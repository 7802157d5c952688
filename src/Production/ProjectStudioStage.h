// The current project's studio set on the production's stage. When another project becomes
// current (or none), the stage of the one before goes: its objects, cameras and wall feeds, and its
// cameras off the buses; the new one's saved set is built in their place, with its walls fed once
// their cameras run (a large set's walls as they are built) and its bus cameras back on their
// buses, or the stage is left fresh for the project's template when it keeps no set. A set over the
// stage's object count is refused; a position, scale or lens beyond the stage's bounds is brought
// within them and told. Objects whose catalog entry this version lacks are kept for the next save,
// not shown. Owned by the project bridge; the production must outlive it. Main thread only.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"
#include "Project/ProjectError.h"
#include "Studio/StudioSet.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

namespace tessaroy::project {
class ProjectState;
}

namespace tessaroy::production {

class UnifiedProductionManager;

class ProjectStudioStage {
public:
    explicit ProjectStudioStage(UnifiedProductionManager& production);

    // Puts `document`'s set on the stage unless it is there already; what of a saved set could not
    // be read or shown, told once, when it is staged.
    std::optional<project::ProjectError> stage(const std::shared_ptr<project::ProjectState>& document);
    bool holds(const std::shared_ptr<project::ProjectState>& document) const;
    // The staged project brought a set of its own, which its template must not add to.
    bool holdsSavedSet() const { return holdsSavedSet_; }
    // The stage and the stage cameras on the buses, as the project keeps them.
    nlohmann::json record();
    // Walls whose camera came up (again) show it.
    void reconnectWallFeeds();

private:
    void takeCamerasOffTheBuses();
    void putCamerasOnTheBuses(const studio::StudioSet& set);

    UnifiedProductionManager& production_;
    bool hasStaged_ = false;
    bool stagedNone_ = false;
    std::weak_ptr<project::ProjectState> staged_;
    bool holdsSavedSet_ = false;
    QList<studio::StudioSet::Object> notShown_;
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::production
