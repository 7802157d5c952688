#include "Support/EventLoop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cmath>

namespace tessaroy::test {

namespace {

// A sanitizer build runs several times slower: its bounds for what must happen grow by this factor.
std::chrono::milliseconds scaledBound(std::chrono::milliseconds timeout)
{
    static const double scale = [] {
        bool ok = false;
        const double value = qEnvironmentVariable("TESSAROY_TEST_TIME_SCALE").toDouble(&ok);
        return ok && value >= 1 ? value : 1.0;
    }();
    return std::chrono::milliseconds(std::llround(double(timeout.count()) * scale));
}

bool spin(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() >= timeout.count())
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::usleep(500);
    }
    return true;
}

} // namespace

bool spinUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    return spin(done, scaledBound(timeout));
}

void spinFor(std::chrono::milliseconds duration)
{
    spin([] { return false; }, duration);
    // However loaded the machine, what was posted by then (layouts and what they set off) is delivered.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace tessaroy::test
