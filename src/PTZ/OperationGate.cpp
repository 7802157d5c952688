/*
 * Passes a single turn through a channel, put there at construction so the first enter() gets
 * through.
 */
#include "PTZ/OperationGate.h"

namespace tessaroy::ptz {

OperationGate::OperationGate()
{
    turn_.send(true);
}

QCoro::Task<> OperationGate::enter()
{
    co_await turn_.receive();
}

void OperationGate::leave()
{
    turn_.send(true);
}

} // namespace tessaroy::ptz
