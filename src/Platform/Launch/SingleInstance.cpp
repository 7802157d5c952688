/*
 * Passes URLs from a newly started process to the one already listening on the socket.
 * forwardToRunningInstance connects, checks the peer, writes one encoded message and waits for the
 * acknowledgement. On the listening side acceptConnections checks the peer too, gathers the bytes
 * of each connection until the message is complete, acknowledges it and emits the decoded URLs.
 * The constructor settles m_socketPath, and an empty path makes both forwarding and listening
 * return false. Forwarding comes before listen, which refuses to take the socket while another
 * instance answers on it.
 */
#include "Platform/Launch/SingleInstance.h"

#include "Platform/Launch/PeerCredentials.h"
#include "Platform/Launch/PrivateRuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QLoggingCategory>

namespace tessaroy::platform {

namespace {

Q_LOGGING_CATEGORY(launchLog, "tessaroy.platform.Launch")

constexpr int connectTimeoutMs = 1000;
// Applies to each wait, not to the whole exchange: the write and every read of the answer get this
// long.
constexpr int answerTimeoutMs = 3000;
const QByteArray acknowledgement = QByteArrayLiteral("OK\n");

// One URL per line, an empty line ends the message.
QByteArray encode(const QList<QUrl>& urls)
{
    QByteArray message;
    for (const QUrl& url : urls)
        message += url.toEncoded() + '\n';
    // Two URLs give "a\nb\n\n"; an empty list gives just "\n", which still counts as a complete
    // message.
    return message + '\n';
}

QList<QUrl> decode(const QByteArray& message)
{
    QList<QUrl> urls;
    for (const QByteArray& line : message.split('\n')) {
        if (line.isEmpty())
            continue;
        // Counts accepted URLs, so empty lines and URLs that fail to parse do not use up the
        // limit.
        if (urls.size() == SingleInstance::maxUrlsPerMessage)
            break;
        const QUrl url = QUrl::fromEncoded(line, QUrl::StrictMode);
        if (url.isValid())
            urls << url;
    }
    return urls;
}

bool isComplete(const QByteArray& buffer)
{
    // The lone newline needs its own test, since a message without URLs has no line end before the
    // closing one.
    return buffer == "\n" || buffer.endsWith("\n\n");
}

bool isOfThisUser(const QLocalSocket& socket)
{
    return isPeerOfThisUser(int(socket.socketDescriptor()));
}

} // namespace

SingleInstance::SingleInstance(QString key, QObject* parent)
    : QObject(parent)
{
    // A folder of the user's alone, so no other user can reach the socket or plant one in its
    // place; the peer's user is checked on both ends all the same.
    const auto folder = privateRuntimeFolder();
    if (folder)
        m_socketPath = QDir(*folder).filePath(key + QStringLiteral(".socket"));
    else
        qCWarning(launchLog) << "No private folder for the instance socket:" << folder.error();
    // Has to be set before listen, which applies the access rights when it makes the socket.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
}

SingleInstance::~SingleInstance()
{
    m_server.close();
}

bool SingleInstance::fitsInOneMessage(const QList<QUrl>& urls)
{
    // Measures the encoded form, line ends included, against the same limit the receiver applies
    // to its buffer.
    return urls.size() <= maxUrlsPerMessage && encode(urls).size() <= maxMessageBytes;
}

bool SingleInstance::forwardToRunningInstance(const QList<QUrl>& urls)
{
    if (m_socketPath.isEmpty() || !fitsInOneMessage(urls))
        return false;
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(connectTimeoutMs))
        return false;
    if (!isOfThisUser(socket)) {
        qCWarning(launchLog) << "The instance socket belongs to another user; not handing it anything";
        return false;
    }
    socket.write(encode(urls));
    if (!socket.waitForBytesWritten(answerTimeoutMs))
        return false;
    QByteArray answer;
    // The answer may arrive in pieces, so reading goes on until it is long enough or a wait fails,
    // through a timeout or a closed connection.
    while (answer.size() < acknowledgement.size() && socket.waitForReadyRead(answerTimeoutMs))
        answer += socket.readAll();
    const bool taken = answer.startsWith(acknowledgement);
    qCInfo(launchLog) << "Forwarded" << urls.size()
                      << "URL(s) to the running instance:" << (taken ? "taken" : "no answer");
    return taken;
}

bool SingleInstance::listen()
{
    if (m_server.isListening())
        return true;
    if (m_socketPath.isEmpty())
        return false;
    // Asked first: with access options set, listening would quietly rename its socket over a
    // live instance's one.
    QLocalSocket probe;
    probe.connectToServer(m_socketPath);
    if (probe.waitForConnected(connectTimeoutMs)) {
        probe.abort();
        qCWarning(launchLog) << "Another instance is listening; not taking its socket";
        return false;
    }
    // Reached only after nothing answered the probe. The leftover file has to go, because a local
    // server cannot bind to a path that already exists.
    if (QFile::exists(m_socketPath)) {
        qCInfo(launchLog) << "Replacing the socket of an instance that is no longer running";
        QLocalServer::removeServer(m_socketPath);
    }
    if (!m_server.listen(m_socketPath)) {
        qCWarning(launchLog) << "Cannot listen for other instances:" << m_server.errorString();
        return false;
    }
    return true;
}

void SingleInstance::acceptConnections()
{
    // One newConnection signal may stand for several waiting connections, so the queue is emptied
    // until it returns null.
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!isOfThisUser(*socket)) {
            qCWarning(launchLog) << "Refused a connection from another user";
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // A message may come in several reads; what has arrived so far is kept as a property
            // of its socket, so connections do not mix and the bytes go away with the socket.
            QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
            if (buffer.size() > maxMessageBytes) {
                qCWarning(launchLog) << "Dropped an oversized message from another instance";
                socket->abort();
                return;
            }
            if (!isComplete(buffer)) {
                socket->setProperty("buffer", buffer);
                return;
            }
            // Acknowledged once the message is complete and before it is decoded, so the sender
            // learns that it arrived, not that its URLs were valid.
            socket->write(acknowledgement);
            socket->disconnectFromServer();
            const QList<QUrl> urls = decode(buffer);
            qCInfo(launchLog) << "Received" << urls.size() << "URL(s) from another instance";
            Q_EMIT urlsReceived(urls);
        });
    }
}

} // namespace tessaroy::platform
