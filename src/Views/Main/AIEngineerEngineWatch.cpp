/*
 * Reports through one callback when the switcher's director flag, its director or that director's
 * engine state changes. Two sets of subscriptions do this: one to the switcher, made once, and one
 * to the current engine's state, which followEngine replaces whenever the director itself is
 * exchanged. The queries keep no copy and read the switcher at each call.
 */
#include "Views/Main/AIEngineerEngineWatch.h"

#include "Production/PreviewProgramManager.h"

namespace tessaroy::views {

AIEngineerEngineWatch::AIEngineerEngineWatch(
    production::PreviewProgramManager& switcher, QObject* context, std::function<void()> changed)
    : m_switcher(switcher)
    , m_context(context)
    , m_changed(std::move(changed))
{
    m_switcherSubscriptions
        += m_switcher.aiEngineerEnabled.didChange.connect(m_context, [this](const auto&) { m_changed(); });
    // The new engine is followed before the callback runs, so a change made during the callback is
    // not missed.
    m_switcherSubscriptions += m_switcher.aiEngineer.didChange.connect(m_context, [this](const auto&) {
        followEngine();
        m_changed();
    });
    // Picks up a director that already exists; the callback is not called for it.
    followEngine();
}

bool AIEngineerEngineWatch::isRunning() const
{
    const auto* state = engineState();
    return state && state->isEnabled.get();
}

const director::AIEngineerState* AIEngineerEngineWatch::engineState() const
{
    const auto& engineer = m_switcher.aiEngineer.get();
    return engineer ? &engineer->state : nullptr;
}

void AIEngineerEngineWatch::followEngine()
{
    // The previous engine's subscriptions go first, even when no director follows. Otherwise the
    // old engine would go on reporting, and following the same one twice would report each change
    // twice.
    m_engineSubscriptions.clear();
    const auto& engineer = m_switcher.aiEngineer.get();
    if (!engineer)
        return;
    auto& state = engineer->state;
    const auto follow = [this](const auto&) { m_changed(); };
    m_engineSubscriptions += state.isEnabled.didChange.connect(m_context, follow);
    m_engineSubscriptions += state.isProcessing.didChange.connect(m_context, follow);
    m_engineSubscriptions += state.cameraConfigs.didChange.connect(m_context, follow);
}

} // namespace tessaroy::views
