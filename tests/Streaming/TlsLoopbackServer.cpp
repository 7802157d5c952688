/*
 * Makes a new key and certificate, listens on loopback and runs the server's end of TLS for its
 * clients. start has to succeed before a client connects, since incomingConnection gives the
 * certificate and key loaded there to its sockets. With a relay port set, a connection also gets a
 * plain TCP partner that lives no longer than its TLS socket.
 */
#include "TlsLoopbackServer.h"

#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslSocket>

namespace tessaroy::test {

bool TlsLoopbackServer::start(const QString& certificateName)
{
    const QString certificate = certificatePath();
    const QString keyPath = folder_.filePath(QStringLiteral("key.pem"));
    QProcess openssl;
    // openssl writes its complaints to standard error; merged, they end up in failure_.
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"),
        {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
            QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
            QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
            QStringLiteral("/CN=") + certificateName, QStringLiteral("-keyout"), keyPath,
            QStringLiteral("-out"), certificate});
    // The wait also fails when openssl could not be started at all, so a missing program ends here
    // too.
    if (!openssl.waitForFinished(60'000) || openssl.exitCode() != 0) {
        failure_ = QStringLiteral("openssl made no certificate: ") + QString::fromUtf8(openssl.readAll());
        return false;
    }
    QFile certificateFile(certificate);
    QFile keyFile(keyPath);
    if (!certificateFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly)) {
        failure_ = QStringLiteral("the certificate cannot be read");
        return false;
    }
    certificate_ = QSslCertificate(&certificateFile, QSsl::Pem);
    // The algorithm has to match the ec given to -newkey above; read as another kind, the key
    // would be null.
    key_ = QSslKey(&keyFile, QSsl::Ec, QSsl::Pem);
    if (certificate_.isNull() || key_.isNull() || !QSslSocket::supportsSsl()) {
        failure_ = QStringLiteral("no TLS for the server");
        return false;
    }
    // Port 0 lets the system choose a free one, which ingestURL then reads from serverPort.
    if (!listen(QHostAddress::LocalHost, 0)) {
        failure_ = errorString();
        return false;
    }
    return true;
}

void TlsLoopbackServer::incomingConnection(qintptr descriptor)
{
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    // Counted before TLS begins, so a client that later refuses the certificate is included.
    ++connections_;
    socket->setLocalCertificate(certificate_);
    socket->setPrivateKey(key_);
    socket->setPeerVerifyMode(QSslSocket::VerifyNone);
    QTcpSocket* upstream = nullptr;
    if (relayPort_ != 0) {
        // The TLS socket is the parent, so the partner is closed and deleted with it and the
        // pointers held by the handlers stay valid.
        upstream = new QTcpSocket(socket);
        upstream->connectToHost(QHostAddress::LocalHost, relayPort_);
        connect(upstream, &QTcpSocket::readyRead, socket,
            [socket, upstream] { socket->write(upstream->readAll()); });
        connect(upstream, &QTcpSocket::disconnected, socket, [socket] { socket->disconnectFromHost(); });
    }
    connect(socket, &QSslSocket::encrypted, this, [this] { ++handshakes_; });
    connect(socket, &QSslSocket::readyRead, this, [this, socket, upstream] {
        const QByteArray data = socket->readAll();
        received_ += data;
        if (upstream)
            upstream->write(data);
    });
    // deleteLater, because the socket is still sending this signal and must outlive the handler.
    connect(socket, &QSslSocket::disconnected, this, [this, socket] {
        ++ended_;
        socket->deleteLater();
    });
    // Comes last, when the certificate, the key and the handlers are in place.
    socket->startServerEncryption();
}

} // namespace tessaroy::test
