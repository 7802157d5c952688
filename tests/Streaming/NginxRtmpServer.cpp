/*
 * Writes an nginx configuration into a temporary folder once, in the constructor, and then runs
 * nginx on it as a child process as often as asked. The port is picked before the configuration is
 * written and stays fixed, so a start() after a kill() listens at the same address and URLs handed
 * out earlier stay valid. start() ends a running child, launches a new one and polls the port
 * until a connection succeeds; what goes wrong there is left in failure_.
 */
#include "NginxRtmpServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace tessaroy::test {

namespace {

constexpr const char* modulePath = "/usr/lib/nginx/modules/ngx_rtmp_module.so";

// Binding to port 0 lets the system choose a free port; the probe closes on return so that nginx
// can bind it. A result of 0 means none was found, which start() reports.
int freeLoopbackPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

} // namespace

NginxRtmpServer::NginxRtmpServer()
    : port_(freeLoopbackPort())
{
    // nginx does not create the folders that its log and recordings go into.
    QDir(folder_.path()).mkpath(QStringLiteral("logs"));
    QDir(folder_.path()).mkpath(QStringLiteral("records"));
    QFile config(folder_.filePath(QStringLiteral("nginx.conf")));
    if (!config.open(QIODevice::WriteOnly))
        return;
    // Without daemon and master process the QProcess is the server itself, so killing it drops the
    // connections and its state tells whether nginx lives. record_unique off keeps the plain file
    // name that recordedFlv() builds.
    config.write(QStringLiteral("load_module %1;\n"
                                "daemon off;\n"
                                "master_process off;\n"
                                "pid %2/nginx.pid;\n"
                                "error_log %2/logs/error.log info;\n"
                                "events { worker_connections 64; }\n"
                                "rtmp {\n"
                                "  server {\n"
                                "    listen 127.0.0.1:%3;\n"
                                "    chunk_size 4096;\n"
                                "    application live {\n"
                                "      live on; wait_key on;\n"
                                "      record all; record_path %2/records; record_unique off;\n"
                                "    }\n"
                                "  }\n"
                                "}\n")
                     .arg(QString::fromLatin1(modulePath), folder_.path(), QString::number(port_))
                     .toUtf8());
}

NginxRtmpServer::~NginxRtmpServer()
{
    kill();
}

bool NginxRtmpServer::start()
{
    if (!folder_.isValid() || port_ == 0) {
        failure_ = QStringLiteral("no temporary folder or free port");
        return false;
    }
    kill();
    process_ = std::make_unique<QProcess>();
    process_->setProcessChannelMode(QProcess::MergedChannels);
    // With -e, errors from before the configuration is read also reach the log that
    // waitUntilListening() quotes.
    process_->start(QStringLiteral("/usr/sbin/nginx"),
        {QStringLiteral("-p"), folder_.path(), QStringLiteral("-c"), folder_.filePath(QStringLiteral("nginx.conf")),
            QStringLiteral("-e"), folder_.filePath(QStringLiteral("logs/error.log"))});
    if (!process_->waitForStarted(30'000)) {
        failure_ = QStringLiteral("nginx did not start: ") + process_->errorString();
        return false;
    }
    return waitUntilListening();
}

bool NginxRtmpServer::waitUntilListening()
{
    const QDeadlineTimer deadline(30'000);
    while (!deadline.hasExpired()) {
        // Checked before each attempt, so a refused configuration fails at once with nginx's own
        // words instead of after 30 s.
        if (process_->state() == QProcess::NotRunning) {
            QFile log(folder_.filePath(QStringLiteral("logs/error.log")));
            log.open(QIODevice::ReadOnly);
            failure_ = QStringLiteral("nginx ended: ") + QString::fromUtf8(process_->readAll() + log.readAll());
            return false;
        }
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port_));
        if (socket.waitForConnected(1000))
            return true;
        QThread::msleep(20);
    }
    failure_ = QStringLiteral("nginx did not listen in time");
    return false;
}

void NginxRtmpServer::kill()
{
    if (!process_)
        return;
    if (process_->state() != QProcess::NotRunning) {
        process_->kill();
        // Waits for the process to be gone, so that the next start() finds the port released.
        process_->waitForFinished(30'000);
    }
    process_.reset();
}

QString NginxRtmpServer::ingestURL() const
{
    return QStringLiteral("rtmp://127.0.0.1:%1/live").arg(port_);
}

QString NginxRtmpServer::playURL(const QString& streamKey) const
{
    return ingestURL() + u'/' + streamKey;
}

QString NginxRtmpServer::recordedFlv(const QString& streamKey) const
{
    return folder_.filePath(QStringLiteral("records/") + streamKey + QStringLiteral(".flv"));
}

} // namespace tessaroy::test
