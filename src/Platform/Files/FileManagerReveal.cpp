/*
 * Sends the paths as file URIs in one ShowItems call and does not wait for the reply; a missing
 * session bus or an error reply opens the first path's folder instead.
 */
#include "Platform/Files/FileManagerReveal.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace tessaroy::platform {

void revealInFileManager(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    QStringList uris;
    // Relative paths are resolved here, against this process's working directory, because the file
    // manager has its own.
    for (const QString& path : paths)
        uris << QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(paths.first()).absolutePath());

    auto message = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"), QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("ShowItems"));
    // The second argument is the startup id, left empty.
    message << uris << QString();
    const auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        QDesktopServices::openUrl(folder);
        return;
    }
    // The watcher lives with the application, so the fallback never runs after shutdown.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message), QCoreApplication::instance());
    // The folder is captured by value, since this function has returned by the time the reply
    // arrives.
    QObject::connect(
        watcher, &QDBusPendingCallWatcher::finished, watcher, [folder](QDBusPendingCallWatcher* call) {
            if (call->isError())
                QDesktopServices::openUrl(folder);
            call->deleteLater();
        });
}

} // namespace tessaroy::platform
