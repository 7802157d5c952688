// The item clock of a player: item time advances with host time at the player's rate. A seek or a wait
// for data holds it still; each change re-anchors it, so the mapping stays exact between changes.
// Any thread; one short lock.
#pragma once

#include <cstdint>
#include <mutex>

namespace tessaroy::platform {

class PlaybackClock {
public:
    std::int64_t itemNanoseconds(std::int64_t hostNanoseconds) const;
    double rate() const;
    // The rate the user asked for, also while held.
    double requestedRate() const;
    bool isHeld() const;

    void setRate(double rate, std::int64_t hostNanoseconds);
    void setItemTime(std::int64_t itemNanoseconds, std::int64_t hostNanoseconds);
    // Held: item time stands still (a seek waits for its first picture) while the rate stays requested.
    void setHeld(bool held, std::int64_t hostNanoseconds);

private:
    std::int64_t itemLocked(std::int64_t hostNanoseconds) const;
    void reanchorLocked(std::int64_t hostNanoseconds);

    mutable std::mutex mutex_;
    std::int64_t anchorItem_ = 0;
    std::int64_t anchorHost_ = 0;
    double rate_ = 0;
    bool held_ = false;
};

} // namespace tessaroy::platform
