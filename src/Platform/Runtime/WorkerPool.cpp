#include "Platform/Runtime/WorkerPool.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace tessaroy::platform {

QThreadPool& workerPool()
{
    static QThreadPool* const pool = [] {
        // The work left is done while the application object still stands: it may post to it.
        qAddPostRoutine([] { workerPool().waitForDone(); });
        return new QThreadPool;
    }();
    return *pool;
}

} // namespace tessaroy::platform
