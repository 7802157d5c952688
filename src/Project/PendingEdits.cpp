/*
 * Counts running encodes and parks callers of settled until the count reaches zero, then sends
 * them the outcome of the encode that ended last.
 */
#include "Project/PendingEdits.h"

#include <utility>

namespace tessaroy::project {

PendingEdits::~PendingEdits()
{
    for (const auto& waiter : m_waiters)
        waiter->finish();
}

void PendingEdits::begin()
{
    ++m_running;
}

void PendingEdits::end(Result outcome)
{
    m_outcome = std::move(outcome);
    if (--m_running > 0)
        return;
    // The member list is emptied before the first send, so a waiter added meanwhile stays for the
    // next round.
    for (const auto& waiter : std::exchange(m_waiters, {}))
        waiter->send(m_outcome);
}

QCoro::Task<PendingEdits::Result> PendingEdits::settled()
{
    if (m_running == 0)
        co_return m_outcome;
    const auto waiter = std::make_shared<platform::Channel<Result>>();
    m_waiters.push_back(waiter);
    const auto outcome = co_await waiter->receive();
    co_return outcome.value_or(Result {});
}

} // namespace tessaroy::project
