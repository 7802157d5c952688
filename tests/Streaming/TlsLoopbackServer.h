// A TLS server on a free loopback port with a self-signed certificate made at start by the openssl
// command line, as a server that is not who it says it is. It completes the handshake and counts
// what reaches it inside TLS afterwards: an RTMP client that trusted it would send its handshake and
// then the stream key. Told to relay, it passes what it receives on to a plain TCP port on loopback
// and back, as an rtmps front of an RTMP server. Main thread only.
#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTcpServer>
#include <QTemporaryDir>

namespace tessaroy::test {

class TlsLoopbackServer : public QTcpServer {
public:
    // False, with the reason in `failure()`, when no certificate was made or nothing listens.
    bool start(const QString& certificateName = QStringLiteral("localhost"));

    // By the address, or by the name its certificate carries.
    QString ingestURL(const QString& host = QStringLiteral("127.0.0.1")) const
    {
        return QStringLiteral("rtmps://%1:%2/live").arg(host).arg(serverPort());
    }
    QString certificatePath() const { return folder_.filePath(QStringLiteral("certificate.pem")); }
    void relayTo(quint16 port) { relayPort_ = port; }
    const QString& failure() const { return failure_; }

    int connections() const { return connections_; }
    int handshakesCompleted() const { return handshakes_; }
    // Also when the peer closed it, as a client that refuses the certificate does.
    int connectionsEnded() const { return ended_; }
    const QByteArray& received() const { return received_; }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    QTemporaryDir folder_;
    QSslCertificate certificate_;
    QSslKey key_;
    QString failure_;
    int connections_ = 0;
    int handshakes_ = 0;
    int ended_ = 0;
    QByteArray received_;
    quint16 relayPort_ = 0;
};

} // namespace tessaroy::test
