/*
 * Keeps one process-wide atomic count per kind, raised as a Member is built or copied and lowered
 * as it is destroyed.
 */
#include "Platform/Runtime/RuntimeCensus.h"

#include <array>

namespace tessaroy::platform {

std::atomic<int>& RuntimeCensus::counter(Kind kind)
{
    static std::array<std::atomic<int>, 4> counters {};
    return counters[static_cast<std::size_t>(kind)];
}

int RuntimeCensus::count(Kind kind)
{
    return counter(kind).load(std::memory_order_acquire);
}

RuntimeCensus::Member::Member(Kind kind)
    : kind_(kind)
{
    counter(kind_).fetch_add(1, std::memory_order_relaxed);
}

RuntimeCensus::Member::Member(const Member& other)
    : Member(other.kind_)
{
}

RuntimeCensus::Member::~Member()
{
    // Pairs with the acquire load in count(), so a reader that sees the drop also sees the writes
    // made before it.
    counter(kind_).fetch_sub(1, std::memory_order_release);
}

} // namespace tessaroy::platform
