// Lets one operation at a time through, in arrival order, so the messages and replies of one
// driver operation never interleave with another's. Awaited by coroutines of one executor thread;
// every enter() is followed by exactly one leave().
#pragma once

#include "Platform/Runtime/Channel.h"
#include "Platform/Runtime/Task.h"

namespace tessaroy::ptz {

class OperationGate {
public:
    OperationGate();

    // Completes when every operation that entered before has left.
    QCoro::Task<> enter();
    void leave();

private:
    // Holds the one turn while nobody is inside.
    platform::Channel<bool> turn_;
};

} // namespace tessaroy::ptz
