/*
 * One process-wide atomic flag, read from the environment on first use and replaceable at run
 * time, decides whether private log arguments are shown.
 */
#include "Platform/Log/LogPrivacy.h"

#include <QtGlobal>

#include <atomic>

namespace tessaroy::platform {

namespace {

std::atomic<bool>& revealFlag()
{
    static std::atomic<bool> reveal {qEnvironmentVariableIntValue("TESSAROY_LOG_PRIVATE") == 1};
    return reveal;
}

} // namespace

bool logRevealsPrivate()
{
    return revealFlag().load(std::memory_order_relaxed);
}

void setLogRevealsPrivate(bool reveal)
{
    revealFlag().store(reveal, std::memory_order_relaxed);
}

} // namespace tessaroy::platform
