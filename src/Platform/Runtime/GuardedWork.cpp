/*
 * Runs the work on the calling thread and turns whatever it throws into a critical log line.
 */
#include "Platform/Runtime/GuardedWork.h"

#include <QtGlobal>

#include <exception>

namespace tessaroy::platform {

void runGuarded(const char* queueName, const std::function<void()>& work)
{
    try {
        // An empty function throws std::bad_function_call here, logged likewise.
        work();
    } catch (const std::exception& error) {
        qCritical("%s: posted work threw: %s", queueName, error.what());
    } catch (...) {
        qCritical("%s: posted work threw an unknown exception", queueName);
    }
}

} // namespace tessaroy::platform
