// Carries out what the outliner's rows ask for through the notification centre: duplicate, delete,
// focus on, or hide every other object, each by the studio object's id. Only objects of its own
// stage are acted on, so another stage's outliner is left to its own workspace. Owned by the
// workspace that shows the outliner; main thread only; the stage and the selection outlive it.
#pragma once

#include "Views/VirtualProduction/Workspace/StudioSelectionOperations.h"

#include "Platform/Observe/SubscriptionBag.h"

#include <functional>
#include <memory>

namespace tessaroy::studio {
class StudioObject;
}

namespace tessaroy::views {

class OutlinerRequests {
public:
    using Focus = std::function<void(const studio::StudioObject&)>;

    OutlinerRequests(studio::VirtualStudioManager& stage, StudioSelection& selection, Focus focus);

private:
    std::shared_ptr<studio::StudioObject> objectWithID(const QUuid& id) const;
    void duplicate(const QUuid& id);
    void remove(const QUuid& id);
    void hideOthers(const QUuid& id);

    studio::VirtualStudioManager& m_stage;
    StudioSelection& m_selection;
    Focus m_focus;
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::views
