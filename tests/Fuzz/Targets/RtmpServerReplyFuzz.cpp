// What an RTMP server sends back to a publish, from a real server socket on loopback: after the
// client's first bytes, the server answers with a well-formed handshake when the input's first
// byte is odd, then the rest of the input, and hangs up. The publish ends, taken or refused with a
// reason, and the close after it ends too, whatever the server said.
#include "Streaming/FfmpegRtmpClient.h"
#include "Streaming/StreamConfiguration.h"
#include "Support/EventLoop.h"
#include "Targets/FuzzCheck.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <qcoro/qcorotask.h>

#include <memory>

namespace tessaroy::fuzz {

namespace {

// The client's version byte and its 1536-byte greeting.
constexpr qsizetype clientGreetingSize = 1 + 1536;

// Version 3, a greeting without a digest (zero version field), and an echo of any 1536 bytes.
QByteArray plainHandshake()
{
    return QByteArray(1, '\x03') + QByteArray(1536, '\0') + QByteArray(1536, '\x5a');
}

} // namespace

void fuzzRtmpServerReply(Bytes input)
{
    QByteArray reply;
    if (!input.empty() && (input[0] & 1))
        reply = plainHandshake();
    if (input.size() > 1)
        reply.append(reinterpret_cast<const char*>(input.data() + 1), qsizetype(input.size() - 1));

    QTcpServer server;
    fuzzCheck(server.listen(QHostAddress::LocalHost), "the server listens on loopback");
    QObject::connect(&server, &QTcpServer::newConnection, [&server, reply] {
        QTcpSocket* connection = server.nextPendingConnection();
        auto received = std::make_shared<qsizetype>(0);
        QObject::connect(connection, &QTcpSocket::readyRead, connection, [connection, received, reply] {
            const bool answered = *received >= clientGreetingSize;
            *received += connection->readAll().size();
            if (answered || *received < clientGreetingSize)
                return;
            connection->write(reply);
            connection->disconnectFromHost();
        });
        QObject::connect(connection, &QTcpSocket::disconnected, connection, &QObject::deleteLater);
    });

    streaming::StreamConfiguration configuration = streaming::StreamConfiguration::defaults();
    configuration.rtmpURL = QStringLiteral("rtmp://127.0.0.1:%1/live").arg(server.serverPort());
    configuration.streamKey = QStringLiteral("fuzz");
    configuration.videoSettings.resolution = {64, 36};
    streaming::FfmpegRtmpClient client;
    std::optional<std::expected<void, QString>> published;
    const auto publish = [&]() -> QCoro::Task<void> { published = co_await client.publish(configuration); };
    QCoro::Task<void> publishing = publish();
    fuzzCheck(test::spinUntil([&] { return published.has_value(); }, std::chrono::seconds(20)),
        "the publish ends");
    if (published && !*published)
        fuzzCheck(!published->error().isEmpty(), "a refused publish says why");
    bool closed = false;
    const auto close = [&]() -> QCoro::Task<void> {
        co_await client.close();
        closed = true;
    };
    QCoro::Task<void> closing = close();
    fuzzCheck(test::spinUntil([&] { return closed; }, std::chrono::seconds(20)), "the close ends");
}

} // namespace tessaroy::fuzz
