// A real RTMP server for the tests: nginx with its RTMP module, on a free loopback port, with a
// private configuration and prefix in a temporary folder, stopped when the fixture goes. It can be
// killed and started again on the same port, as a server that drops its clients and comes back. It
// records what each publish sends into an FLV file of the stream's name, as it arrives.
// Main thread only.
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace tessaroy::test {

class NginxRtmpServer {
public:
    NginxRtmpServer();
    ~NginxRtmpServer();

    // False, with the reason in `failure()`, when nginx did not come up listening.
    bool start();
    // SIGKILL: every connection drops at once.
    void kill();

    int port() const { return port_; }
    // The ingest address of the "live" application.
    QString ingestURL() const;
    // Where the stream published under `streamKey` is played from.
    QString playURL(const QString& streamKey) const;
    // The FLV the server writes of the stream published under `streamKey` (the last publish).
    QString recordedFlv(const QString& streamKey) const;
    const QString& failure() const { return failure_; }

private:
    bool waitUntilListening();

    QTemporaryDir folder_;
    int port_ = 0;
    std::unique_ptr<QProcess> process_;
    QString failure_;
};

} // namespace tessaroy::test
