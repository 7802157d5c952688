/*
 * A process-wide pipe joins the signal handler, the watcher thread and the Qt object: onSignal
 * writes the signal number as one byte, watch() reads it, and a queued call turns it into
 * terminationRequested on the object's own thread. The constructor opens the pipe, starts the
 * watcher and only then installs the handlers; the destructor takes these down in reverse order.
 * The first signal fixes a deadline, and the timeout of poll serves as its timer.
 */
#include "Platform/Launch/TerminationSignals.h"

#include "Platform/Launch/TerminationFlushes.h"
#include "Platform/Log/Console.h"

#include <QMetaObject>

#include <array>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <unistd.h>

namespace tessaroy::platform {

namespace {

// A signal handler may only write to a pipe; the watcher reads the other end. A zero byte, which
// no signal has, tells the watcher to stop.
int signalPipe[2] = {-1, -1};
constexpr std::array handledSignals = {SIGTERM, SIGINT, SIGHUP};
constexpr unsigned char stopWatching = 0;

void onSignal(int signalNumber)
{
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

} // namespace

TerminationSignals::TerminationSignals(std::chrono::milliseconds grace, QObject* parent)
    : QObject(parent)
    , m_grace(grace)
{
    // An open read end means another instance holds the pipe. As with a failed pipe2, no watcher
    // starts, and the destructor takes that as having nothing to undo.
    if (signalPipe[0] >= 0 || ::pipe2(signalPipe, O_CLOEXEC) != 0)
        return;
    // The handler never waits on a full pipe.
    ::fcntl(signalPipe[1], F_SETFL, O_NONBLOCK);
    m_watcher = std::thread([this] { watch(); });
    struct sigaction action { };
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted calls such as read resume instead of failing with EINTR. poll is not resumed
    // this way, so watch() handles that itself.
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : handledSignals)
        ::sigaction(signalNumber, &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    if (!m_watcher.joinable())
        return;
    // The default actions come back before the pipe closes, so that a later signal does not write
    // to a closed descriptor.
    for (const int signalNumber : handledSignals)
        ::signal(signalNumber, SIG_DFL);
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &stopWatching, 1);
    // The watcher polls the read end, so it must have ended before the descriptors close.
    m_watcher.join();
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

void TerminationSignals::watch()
{
    using Clock = std::chrono::steady_clock;
    // Empty until a signal arrives. Later signals are still passed on but change neither the
    // deadline nor the exit status.
    std::optional<int> first;
    Clock::time_point deadline;
    for (;;) {
        int timeout = -1;
        if (first) {
            // Rounded up: 0.4 ms left gives a timeout of 1, where rounding down would give 0 and
            // end the process early.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            timeout = int(std::max<std::chrono::milliseconds::rep>(0, left.count()));
        }
        pollfd readable {signalPipe[0], POLLIN, 0};
        const int ready = ::poll(&readable, 1, timeout);
        if (ready < 0)
            continue;
        if (ready == 0) {
            // The main thread is held up by a long piece of work, or its closing down is: end here.
            console(QStringLiteral("Signal %1: the program did not close within %2 ms and ends now")
                        .arg(*first)
                        .arg(m_grace.count()));
            // _exit runs no destructors or exit handlers, which might wait for the stuck main
            // thread. For SIGTERM (15) the status is 143.
            TerminationFlushes::runAll(Clock::now() + flushTime);
            ::_exit(128 + *first);
        }
        unsigned char byte = 0;
        if (::read(signalPipe[0], &byte, 1) != 1)
            continue;
        if (byte == stopWatching)
            return;
        if (!first) {
            first = int(byte);
            deadline = Clock::now() + m_grace;
        }
        const int signalNumber = byte;
        QMetaObject::invokeMethod(
            this, [this, signalNumber] { Q_EMIT terminationRequested(signalNumber); }, Qt::QueuedConnection);
    }
}

} // namespace tessaroy::platform
