/*
 * The constructor blocks until the child has printed its port or given up, so port() and client()
 * can be used right after it.
 */
#include "AccountServiceProcess.h"

namespace tessaroy::test {

AccountServiceProcess::AccountServiceProcess(const QStringList& flags)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(TESSAROY_ACCOUNT_SERVICE_PATH, QStringList {"--port", "0"} + flags);
    if (!m_process.waitForStarted()) {
        return;
    }
    // Each wait for output lasts up to ten seconds. The announcement's prefix is 13 characters
    // long, and the port follows it.
    while (!m_process.canReadLine() && m_process.waitForReadyRead(10000)) { }
    const QByteArray line = m_process.readLine().trimmed();
    if (line.startsWith("listening on ")) {
        m_port = line.mid(13).toInt();
    }
}

AccountServiceProcess::~AccountServiceProcess()
{
    m_process.terminate();
    if (!m_process.waitForFinished()) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

std::unique_ptr<httplib::Client> AccountServiceProcess::client() const
{
    return std::make_unique<httplib::Client>("127.0.0.1", m_port);
}

} // namespace tessaroy::test
