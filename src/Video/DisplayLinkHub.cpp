/*
 * Spreads the ticks of one source over a table of weakly held clients. Registering starts the
 * source if it is idle, and each broadcast or unregistering drops dead clients and stops it once
 * the table is empty. One mutex guards the table and the decisions to start or stop, but is not
 * held while clients are ticked.
 */
#include "Video/DisplayLinkHub.h"

#include "Video/DisplayClockThread.h"

#include "Platform/Time/SystemHostClock.h"

#include <vector>

namespace tessaroy::video {

// The first call fixes the rate for the life of the process; made off the GUI thread, it settles
// on 60.
DisplayLinkHub& DisplayLinkHub::shared()
{
    static DisplayLinkHub hub(std::make_unique<DisplayClockThread>(
        platform::SystemHostClock::shared(), DisplayClockThread::primaryScreenRefreshRate()));
    return hub;
}

DisplayLinkHub::DisplayLinkHub(std::unique_ptr<DisplayTickSource> source)
    : source_(std::move(source))
{
    if (source_)
        source_->setHandler([this](std::uint64_t hostTime) { broadcast(hostTime); });
}

DisplayLinkHub::~DisplayLinkHub()
{
    if (source_) {
        source_->stop();
        source_->setHandler({});
    }
}

QUuid DisplayLinkHub::registerClient(const std::shared_ptr<DisplayLinkClient>& client)
{
    const QUuid id = QUuid::createUuid();
    std::lock_guard lock(mutex_);
    clients_.emplace(id, client);
    // Done under the same lock as the insertion, so an unregistering on another thread cannot find
    // the table empty and stop the source in between.
    if (source_ && !source_->isRunning())
        source_->start();
    return id;
}

// A broadcast that has already copied its list may still tick this client once after the call
// returns.
void DisplayLinkHub::unregisterClient(const QUuid& id)
{
    std::lock_guard lock(mutex_);
    clients_.erase(id);
    pruneDeadClientsLocked();
    stopIfEmptyLocked();
}

void DisplayLinkHub::ensureRunning()
{
    std::lock_guard lock(mutex_);
    if (source_ && !source_->isRunning())
        source_->start();
}

void DisplayLinkHub::stop()
{
    std::lock_guard lock(mutex_);
    if (source_)
        source_->stop();
}

std::size_t DisplayLinkHub::clientCount() const
{
    std::lock_guard lock(mutex_);
    return clients_.size();
}

bool DisplayLinkHub::isRunning() const
{
    std::lock_guard lock(mutex_);
    return source_ && source_->isRunning();
}

void DisplayLinkHub::broadcast(std::uint64_t hostTime)
{
    // Strong references keep each client alive until its tick has returned, even if its owner lets
    // go meanwhile.
    std::vector<std::shared_ptr<DisplayLinkClient>> live;
    {
        std::lock_guard lock(mutex_);
        live.reserve(clients_.size());
        for (auto entry = clients_.begin(); entry != clients_.end();) {
            if (auto client = entry->second.lock()) {
                live.push_back(std::move(client));
                ++entry;
            } else {
                entry = clients_.erase(entry);
            }
        }
    }
    // Outside the lock: a client may register or unregister from its tick.
    for (const auto& client : live)
        client->displayTick(hostTime);
    // Released before the second pruning, as a client whose last owner left during the tick would
    // otherwise still count as alive. Its destructor then also runs outside the lock.
    live.clear();
    std::lock_guard lock(mutex_);
    pruneDeadClientsLocked();
    stopIfEmptyLocked();
}

void DisplayLinkHub::pruneDeadClientsLocked()
{
    std::erase_if(clients_, [](const auto& entry) { return entry.second.expired(); });
}

// Expects mutex_ to be held. Since broadcast ends here, a source started by ensureRunning with no
// clients stops again after its first tick.
void DisplayLinkHub::stopIfEmptyLocked()
{
    if (clients_.empty() && source_ && source_->isRunning())
        source_->stop();
}

} // namespace tessaroy::video
