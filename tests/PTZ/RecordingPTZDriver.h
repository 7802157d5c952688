// A stand-in PTZ camera for the scheduler's tests: records every call, succeeds unless told to
// fail its moves. Any thread.
#pragma once

#include "PTZ/PTZDriver.h"

#include <mutex>

namespace tessaroy::test {

using ptz::PTZCapabilities;
using ptz::PTZError;
using ptz::PTZResult;

// Locks the mutex wherever the counters, the moves or the failure flag are touched, so a test can
// read them while the scheduler calls in. No coroutine body here has a co_await, so a lock taken
// in one is released by the thread that took it.
class RecordingPTZDriver final : public ptz::PTZDriver {
public:
    struct Move {
        director::PTZPosition position;
        float speed = 0;
    };

    explicit RecordingPTZDriver(QString sourceID)
        : sourceID_(std::move(sourceID))
    {
    }

    QUuid id() const override { return id_; }
    QString name() const override { return "Recording camera"; }
    QString sourceID() const override { return sourceID_; }
    QCoro::Task<bool> isConnected() override { co_return true; }
    // The last accepted move counts as the position; before the first one there is none.
    QCoro::Task<std::optional<director::PTZPosition>> currentPosition() override
    {
        std::optional<director::PTZPosition> last;
        {
            std::lock_guard lock(mutex_);
            if (!moves_.empty())
                last = moves_.back().position;
        }
        co_return last;
    }
    QCoro::Task<PTZResult<void>> connect() override { co_return PTZResult<void> {}; }
    // Counts the call and nothing more: isConnected still answers true afterwards.
    QCoro::Task<> disconnect() override
    {
        std::lock_guard lock(mutex_);
        ++disconnects_;
        co_return;
    }
    QCoro::Task<PTZResult<void>> moveTo(director::PTZPosition position, float speed) override
    {
        std::lock_guard lock(mutex_);
        // A refused move returns before it is stored, so moves() holds accepted moves only. The
        // flag has no effect on the other calls.
        if (failMoves_)
            co_return std::unexpected(PTZError::timeout());
        moves_.push_back({position, speed});
        co_return PTZResult<void> {};
    }
    // Relative moves, continuous moves and presets succeed without leaving a record.
    QCoro::Task<PTZResult<void>> moveRelative(float, float, float, float) override
    {
        co_return PTZResult<void> {};
    }
    QCoro::Task<PTZResult<void>> startContinuousMove(float, float, float) override
    {
        co_return PTZResult<void> {};
    }
    QCoro::Task<PTZResult<void>> stopMovement() override
    {
        std::lock_guard lock(mutex_);
        ++stops_;
        co_return PTZResult<void> {};
    }
    QCoro::Task<PTZResult<void>> gotoPreset(int) override { co_return PTZResult<void> {}; }
    QCoro::Task<PTZResult<void>> savePreset(int) override { co_return PTZResult<void> {}; }
    QCoro::Task<PTZResult<QMap<int, QString>>> getPresets() override { co_return QMap<int, QString> {}; }
    // Reports the default position whatever was moved, so targets worked out from this reading are
    // measured from the same point all through a test.
    QCoro::Task<PTZResult<director::PTZPosition>> queryPosition() override
    {
        co_return director::PTZPosition {};
    }
    QCoro::Task<PTZResult<PTZCapabilities>> queryCapabilities() override
    {
        co_return PTZCapabilities::defaults();
    }

    // Returns a copy, which stays valid while further moves come in.
    std::vector<Move> moves() const
    {
        std::lock_guard lock(mutex_);
        return moves_;
    }
    int stops() const
    {
        std::lock_guard lock(mutex_);
        return stops_;
    }
    int disconnects() const
    {
        std::lock_guard lock(mutex_);
        return disconnects_;
    }
    void setFailMoves(bool fail)
    {
        std::lock_guard lock(mutex_);
        failMoves_ = fail;
    }

private:
    const QUuid id_ = QUuid::createUuid();
    const QString sourceID_;
    // Mutable so that the const getters can lock it.
    mutable std::mutex mutex_;
    std::vector<Move> moves_;
    int stops_ = 0;
    int disconnects_ = 0;
    bool failMoves_ = false;
};

} // namespace tessaroy::test
