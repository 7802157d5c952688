// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the main thread, so the process can
// leave its event loop and close its sockets and files instead of dying mid-way.
// One instance per process, created on the main thread; while it lives it owns those signals.
#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <memory>

namespace tessaroy::platform {

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

Q_SIGNALS:
    void terminationRequested(int signalNumber);

private:
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace tessaroy::platform
