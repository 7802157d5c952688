#include "Platform/Runtime/WorkerPool.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace tessaroy::platform {

namespace {

QThreadPool* made()
{
    static QThreadPool* const pool = new QThreadPool;
    return pool;
}

// The work left is done while the application object still stands: it may post to it.
void endWithTheApplication()
{
    made()->waitForDone();
}

} // namespace

QThreadPool& workerPool()
{
    static const bool ended = [] {
        qAddPostRoutine(endWithTheApplication);
        return true;
    }();
    (void)ended;
    return *made();
}

} // namespace tessaroy::platform
