#include "Platform/Runtime/RealTimeThreadPriority.h"

#include "Platform/Log/Logger.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace tessaroy::platform {

bool raiseRealTimeThreadPriority()
{
    // On Linux the nice value belongs to the thread, named by its kernel id.
    const auto thread = id_t(gettid());
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, thread);
    if (errno == 0 && current <= realTimeThreadNiceValue)
        return true;
    if (setpriority(PRIO_PROCESS, thread, realTimeThreadNiceValue) == 0)
        return true;
    const int refusal = errno;
    static std::once_flag logged;
    std::call_once(logged, [refusal] {
        static const Logger log("com.tessaroy", "Threads");
        log.notice("Picture threads run at normal priority ({}); under full load frames may drop",
            logPublic(std::strerror(refusal)));
    });
    return false;
}

void lowerToBackgroundThreadPriority()
{
    const auto thread = id_t(gettid());
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, thread);
    // Lowering needs no right, so it cannot fail for this thread.
    if (errno != 0 || current < backgroundThreadNiceValue)
        setpriority(PRIO_PROCESS, thread, backgroundThreadNiceValue);
}

} // namespace tessaroy::platform
