// The sequence numbers of one driver's packets: 1 on the first packet, then 2, 3, ..., never
// reset for the driver's life. After 4,294,967,295 it goes on at 1, as 0 is never sent.
// Any thread: a number is taken under the counter's lock, so concurrent senders get distinct ones.
#pragma once

#include <cstdint>
#include <mutex>

namespace tessaroy::ptz {

class ViscaSequenceCounter {
public:
    explicit ViscaSequenceCounter(std::uint32_t lastSent = 0)
        : lastSent_(lastSent)
    {
    }

    std::uint32_t next();
    std::uint32_t lastSent() const;

private:
    mutable std::mutex mutex_;
    std::uint32_t lastSent_;
};

} // namespace tessaroy::ptz
