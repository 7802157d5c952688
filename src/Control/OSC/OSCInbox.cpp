/*
 * A list of waiting messages and a hash from address to list position change together under one
 * mutex, so a repeated address overwrites its entry in place and keeps its turn.
 */
#include "Control/OSC/OSCInbox.h"

#include <utility>

namespace tessaroy::control {

bool OSCInbox::put(OSCMessage message)
{
    const std::scoped_lock lock(mutex_);
    const bool wasEmpty = pending_.isEmpty();
    const auto known = indexByAddress_.constFind(message.address);
    if (known != indexByAddress_.cend()) {
        pending_[*known] = std::move(message);
    } else if (pending_.size() >= maximumPendingAddresses) {
        ++dropped_;
    } else {
        // The size before the append is the index the new message is about to get, 0 for the
        // first.
        indexByAddress_.insert(message.address, pending_.size());
        pending_.append(std::move(message));
    }
    return wasEmpty;
}

QList<OSCMessage> OSCInbox::takeAll()
{
    const std::scoped_lock lock(mutex_);
    // Cleared with the list, as old indexes would point past the end of the new one.
    indexByAddress_.clear();
    return std::exchange(pending_, {});
}

void OSCInbox::countDropped()
{
    const std::scoped_lock lock(mutex_);
    ++dropped_;
}

quint64 OSCInbox::droppedCount() const
{
    const std::scoped_lock lock(mutex_);
    return dropped_;
}

void OSCInbox::countRefused()
{
    const std::scoped_lock lock(mutex_);
    ++refused_;
}

quint64 OSCInbox::refusedCount() const
{
    const std::scoped_lock lock(mutex_);
    return refused_;
}

} // namespace tessaroy::control
