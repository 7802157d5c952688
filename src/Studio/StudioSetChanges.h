// Tells its owner each time something a saved set keeps changes on a stage: the object and
// camera lists, and each object's name, transform, visibility, lock, wall content and feed, each
// camera's name, transform, lens and visibility. Follows objects and cameras as they come and go.
// Owned by whoever keeps the set (the project bridge); the stage must outlive it. Main thread only.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"

#include <functional>

namespace tessaroy::studio {

class VirtualStudioManager;

class StudioSetChanges {
public:
    StudioSetChanges(VirtualStudioManager& stage, std::function<void()> changed);

private:
    void followMembers();

    VirtualStudioManager& m_stage;
    std::function<void()> m_changed;
    platform::SubscriptionBag m_lists;
    platform::SubscriptionBag m_members;
};

} // namespace tessaroy::studio
