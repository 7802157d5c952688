#include "Platform/Runtime/QueuedPost.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

using tessaroy::platform::postQueued;

namespace {

// The event dispatcher of a thread of the test's own. While posters are held, a post from another
// thread returns only once this thread has delivered it: the order a busy machine gives now and
// then, when the receiver runs the work before the poster is back from posting it.
class DeliveringDispatcher final : public QAbstractEventDispatcher {
public:
    explicit DeliveringDispatcher(QThread& thread)
        : thread_(thread)
    {
    }

    void holdPosters() { held_ = true; }

    bool processEvents(QEventLoop::ProcessEventsFlags) override
    {
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return wakeUps_ > 0 || interrupted_; });
            wakeUps_ = 0;
            interrupted_ = false;
        }
        QCoreApplication::sendPostedEvents();
        std::lock_guard lock(mutex_);
        ++deliveries_;
        changed_.notify_all();
        return true;
    }

    void wakeUp() override
    {
        std::unique_lock lock(mutex_);
        ++wakeUps_;
        const int seen = deliveries_;
        changed_.notify_all();
        if (held_ && QThread::currentThread() != &thread_)
            changed_.wait(lock, [&] { return deliveries_ > seen; });
    }

    void interrupt() override
    {
        std::lock_guard lock(mutex_);
        interrupted_ = true;
        changed_.notify_all();
    }

    // The thread has no timers and no sockets.
    void registerSocketNotifier(QSocketNotifier*) override { }
    void unregisterSocketNotifier(QSocketNotifier*) override { }
    void registerTimer(int, qint64, Qt::TimerType, QObject*) override { }
    bool unregisterTimer(int) override { return false; }
    bool unregisterTimers(QObject*) override { return false; }
    QList<TimerInfo> registeredTimers(QObject*) const override { return {}; }
    int remainingTime(int) override { return -1; }

private:
    QThread& thread_;
    std::atomic<bool> held_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    int wakeUps_ = 0;
    int deliveries_ = 0;
    bool interrupted_ = false;
};

TEST(QueuedPost, WhatTheWorkHoldsIsReleasedOnTheReceiversThreadEvenWhenItRanBeforeThePostReturned)
{
    QThread thread;
    auto* dispatcher = new DeliveringDispatcher(thread);
    thread.setEventDispatcher(dispatcher);
    thread.start();
    QObject receiver;
    receiver.moveToThread(&thread);

    std::atomic<QThread*> releasedOn = nullptr;
    auto held = std::shared_ptr<int>(new int(0), [&](int* value) {
        releasedOn = QThread::currentThread();
        delete value;
    });
    std::atomic<bool> ran = false;
    dispatcher->holdPosters();
    postQueued(&receiver, [held = std::move(held), &ran] { ran = true; });

    EXPECT_TRUE(ran);
    EXPECT_EQ(releasedOn.load(), &thread);
    thread.quit();
    thread.wait();
}

} // namespace
