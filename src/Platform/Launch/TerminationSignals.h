// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the main thread, so the process can leave its
// event loop and close its sockets and files instead of dying mid-way. A watcher thread of its own
// takes the signals, so they are heard whatever the main thread is doing: if the main thread has not
// closed down (this object gone) within `grace` of the first one, the watcher runs the termination
// flushes (`TerminationFlushes`) and ends the process itself, with the status a shell gives a
// process ended by that signal. What is saved is kept by its own atomic writes, so ending then never
// leaves half of a file. One instance per process, created and destroyed on the main thread; while it
// lives it owns those signals.
#pragma once

#include <QObject>

#include <chrono>
#include <thread>

namespace tessaroy::platform {

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // With the flushes, the process is gone within a second of the signal.
    static constexpr std::chrono::milliseconds defaultGrace {700};
    // How long the flushes may take once the grace time is over.
    static constexpr std::chrono::milliseconds flushTime {250};

    explicit TerminationSignals(std::chrono::milliseconds grace = defaultGrace, QObject* parent = nullptr);
    ~TerminationSignals() override;

Q_SIGNALS:
    void terminationRequested(int signalNumber);

private:
    void watch();

    const std::chrono::milliseconds m_grace;
    std::thread m_watcher;
};

} // namespace tessaroy::platform
