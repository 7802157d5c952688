// The one display clock of the process for media playback: on every refresh it hands the host time at
// which that refresh reaches the screen to each registered client. Clients are held weakly; one released
// without unregistering is dropped at the next refresh. The tick source runs only while clients exist.
// `shared()` ticks at the primary screen's refresh rate; tests make a hub over a manual source.
//
// Threads: register and unregister from any thread except inside a tick; ticks are broadcast on the
// source's thread, outside the table lock, all clients of one pass with the same host time.
// On Linux: no display link; a clock thread timed to the screen's refresh rate (DisplayClockThread).
#pragma once

#include "Video/DisplayLinkClient.h"
#include "Video/DisplayTickSource.h"

#include <QUuid>

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>

namespace tessaroy::video {

class DisplayLinkHub {
public:
    static DisplayLinkHub& shared();

    // No source: a table only, no tick ever arrives.
    explicit DisplayLinkHub(std::unique_ptr<DisplayTickSource> source);
    ~DisplayLinkHub();
    DisplayLinkHub(const DisplayLinkHub&) = delete;
    DisplayLinkHub& operator=(const DisplayLinkHub&) = delete;

    // A new id on every call, also for a client already registered (which then gets each tick twice).
    QUuid registerClient(const std::shared_ptr<DisplayLinkClient>& client);
    // An unknown id removes nothing but still drops dead entries.
    void unregisterClient(const QUuid& id);
    void ensureRunning();
    // Stops the source; registrations stay and the next registration starts it again.
    void stop();

    std::size_t clientCount() const;
    bool isRunning() const;

private:
    void broadcast(std::uint64_t hostTime);
    void pruneDeadClientsLocked();
    void stopIfEmptyLocked();

    std::unique_ptr<DisplayTickSource> source_;
    mutable std::mutex mutex_;
    std::map<QUuid, std::weak_ptr<DisplayLinkClient>> clients_;
};

} // namespace tessaroy::video
