/*
 * Keeps a process-wide table of flush callbacks under one mutex. add stores a callback and returns
 * a handle holding its id, reset or the handle's destructor removes it, and runAll calls what is
 * registered at that moment.
 */
#include "Platform/Launch/TerminationFlushes.h"

#include <map>
#include <mutex>
#include <utility>

namespace tessaroy::platform {

namespace {

struct Registry {
    // Held while a flush runs, so a registration cannot end under it.
    std::mutex mutex;
    // Ids only grow, so going through the map runs the flushes in the order they were added.
    std::map<std::uint64_t, TerminationFlushes::Flush> flushes;
    std::uint64_t nextID = 1;
};

Registry& registry()
{
    // Never destroyed: the thread that ends the process may run while static objects go.
    static auto* shared = new Registry;
    return *shared;
}

} // namespace

TerminationFlushes::Registration::Registration(Registration&& other) noexcept
    : id_(std::exchange(other.id_, 0))
{
}

TerminationFlushes::Registration& TerminationFlushes::Registration::operator=(Registration&& other) noexcept
{
    if (this != &other) {
        // The flush held so far is removed first; otherwise its id would be lost and it would stay
        // registered for good.
        reset();
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

TerminationFlushes::Registration::~Registration()
{
    reset();
}

void TerminationFlushes::Registration::reset()
{
    // Ids start at 1, so 0 marks an empty or moved-from handle, and a second reset does nothing.
    if (id_ == 0)
        return;
    Registry& shared = registry();
    std::lock_guard lock(shared.mutex);
    shared.flushes.erase(std::exchange(id_, 0));
}

TerminationFlushes::Registration TerminationFlushes::add(Flush flush)
{
    Registry& shared = registry();
    std::lock_guard lock(shared.mutex);
    const std::uint64_t id = shared.nextID++;
    shared.flushes.emplace(id, std::move(flush));
    return Registration(id);
}

void TerminationFlushes::runAll(Deadline deadline)
{
    Registry& shared = registry();
    std::lock_guard lock(shared.mutex);
    for (const auto& [id, flush] : shared.flushes) {
        // Once the time is up the remaining flushes are skipped. A running flush is not
        // interrupted, and it must not add or end registrations, because this thread already holds
        // the non-recursive mutex.
        if (std::chrono::steady_clock::now() >= deadline)
            return;
        flush(deadline);
    }
}

} // namespace tessaroy::platform
