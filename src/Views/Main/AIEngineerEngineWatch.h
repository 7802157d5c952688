// What the director's toolbar control and popover follow: the switcher's director flag, its view
// model and that engine's own running state and sources, so neither shows the director as active
// while no engine runs. Calls `changed` after each of those changes. Member of its view; main
// thread only; the switcher outlives it.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"

#include <QObject>

#include <functional>

namespace tessaroy::director {
class AIEngineerState;
}
namespace tessaroy::production {
class PreviewProgramManager;
}

namespace tessaroy::views {

class AIEngineerEngineWatch {
public:
    AIEngineerEngineWatch(
        production::PreviewProgramManager& switcher, QObject* context, std::function<void()> changed);

    // The switcher has a director and its engine runs.
    bool isRunning() const;
    // None without a director.
    const director::AIEngineerState* engineState() const;

private:
    void followEngine();

    production::PreviewProgramManager& m_switcher;
    QObject* m_context;
    std::function<void()> m_changed;
    platform::SubscriptionBag m_switcherSubscriptions;
    platform::SubscriptionBag m_engineSubscriptions;
};

} // namespace tessaroy::views
