#include "Platform/Runtime/CoroutineResumer.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <memory>

namespace tessaroy::platform {

namespace {

// One receiver per thread that awaits; it lives as long as the thread.
QObject* contextOfCurrentThread()
{
    thread_local std::unique_ptr<QObject> context = std::make_unique<QObject>();
    return context.get();
}

} // namespace

CoroutineResumer::CoroutineResumer()
    : threadContext_(contextOfCurrentThread())
{
}

void CoroutineResumer::resume(std::coroutine_handle<> handle) const
{
    QMetaObject::invokeMethod(
        threadContext_, [handle] { handle.resume(); }, Qt::QueuedConnection);
}

} // namespace tessaroy::platform
