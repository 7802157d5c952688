// Where the socket's thread leaves decoded messages for the main thread: one entry per address
// holding its newest message, in the order the addresses first arrived, so that a flood is applied
// at most once per address each time the main thread gets to it. Counts what was dropped and the
// datagrams of refused senders.
// Any thread; one short lock.
#pragma once

#include "Control/OSC/OSCMessage.h"

#include <QHash>
#include <QList>

#include <mutex>

namespace tessaroy::control {

class OSCInbox {
public:
    // Senders choose the addresses: past this many waiting, a message for a new address is dropped.
    static constexpr qsizetype maximumPendingAddresses = 1024;

    // True when the inbox was empty, so the caller wakes the main thread once for the batch.
    bool put(OSCMessage message);
    QList<OSCMessage> takeAll();

    void countDropped();
    quint64 droppedCount() const;
    void countRefused();
    quint64 refusedCount() const;

private:
    mutable std::mutex mutex_;
    QList<OSCMessage> pending_;
    QHash<QString, qsizetype> indexByAddress_;
    quint64 dropped_ = 0;
    quint64 refused_ = 0;
};

} // namespace tessaroy::control
