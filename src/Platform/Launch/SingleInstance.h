// Keeps one running instance per user: a later start hands its URLs to the running one over
// a local socket in the user's private runtime folder, then exits. Both ends check that the
// other runs as the same user; without a private folder there is no socket at all.
// Owned by the application for the life of the process; main thread only.
#pragma once

#include <QList>
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QUrl>

namespace tessaroy::platform {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QString key, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when a running instance of this user took `urls` (the caller should then exit); false
    // when none runs, it did not answer or the URLs do not fit in one message. Blocks for at most a
    // few seconds, before the event loop starts.
    bool forwardToRunningInstance(const QList<QUrl>& urls);

    // Starts taking forwarded URLs. A socket left by a crashed instance is replaced; a live
    // instance's is not. False when the socket cannot be made.
    bool listen();

    QString socketPath() const { return m_socketPath; }

    // Most URLs one message may carry; the rest of a larger message is dropped.
    static constexpr int maxUrlsPerMessage = 64;
    static constexpr qsizetype maxMessageBytes = 64 * 1024;
    // False for URLs that no running instance would take, which a start refuses outright.
    static bool fitsInOneMessage(const QList<QUrl>& urls);

Q_SIGNALS:
    // Once per forwarded message; the list may be empty (a plain second start).
    void urlsReceived(const QList<QUrl>& urls);

private:
    void acceptConnections();

    QString m_socketPath;
    QLocalServer m_server;
};

} // namespace tessaroy::platform
