// The executor of an actor: a named thread with its own Qt event loop that runs posted work one job at
// a time, in posting order. The owning engine keeps its isolated state here and hands out awaitable
// operations through run(). post(), run() and isCurrent() are safe from any thread; construct and
// destroy it on one thread that is not the executor's own.
//
// Shutdown: the destructor runs every job posted before it began, and the coroutines of this thread
// that those jobs woke, then stops the thread. Jobs posted from then on (also by the draining jobs)
// are dropped with a warning, and their run() awaiters are never resumed, so owners stop their
// callers before destroying the executor.
#pragma once

#include "Platform/Runtime/PostedRun.h"

#include <qcoro/qcorotask.h>

#include <QString>
#include <QThread>

#include <functional>
#include <memory>
#include <mutex>

namespace tessaroy::platform {

class SerialExecutor {
public:
    explicit SerialExecutor(QString name);
    ~SerialExecutor();
    SerialExecutor(const SerialExecutor&) = delete;
    SerialExecutor& operator=(const SerialExecutor&) = delete;

    // An exception escaping `work` is logged and goes no further.
    void post(std::function<void()> work);

    // Runs `work` on the executor thread; the awaiting coroutine resumes on its own thread's event loop,
    // which keeps running meanwhile. Work returning a QCoro::Task runs as a coroutine on the executor.
    // An exception escaping `work` is caught on the executor thread and rethrown to the awaiting
    // coroutine on its own thread; the engine owning the executor must not let it out of its library,
    // so work that can fail should return std::expected instead.
    template<class F>
    QCoro::Task<typename PostedRun<std::decay_t<F>>::Result> run(F&& work)
    {
        PostedRun<std::decay_t<F>> posted(
            [this](std::function<void()> job) { post(std::move(job)); }, std::forward<F>(work));
        co_return co_await posted;
    }

    // A QObject living on the executor thread, for connections and QObject-based work there.
    QObject* context() const { return context_.get(); }
    bool isCurrent() const;
    const QString& name() const { return name_; }

private:
    void quitOnceResumed();

    QString name_;
    QByteArray logName_;
    QThread thread_;
    std::unique_ptr<QObject> context_;
    std::mutex postMutex_;
    bool accepting_ = true;
};

} // namespace tessaroy::platform
