/*
 * Reads, writes and deletes secrets by running one QtKeychain job per call inside a coroutine.
 * Each public method builds its job with makeJob(), awaits run() and turns the outcome into a
 * std::expected. When a job fails without a specific reason, run() asks the session bus whether a
 * secret service exists at all. The calling coroutine owns the job until the result has been read
 * from it.
 */
#include "Platform/Secrets/SecretServiceStore.h"

#include <QCoroSignal>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QMetaObject>
#include <qt6keychain/keychain.h>

namespace tessaroy::platform {

namespace {

// Parameters are taken by value because the coroutine frame must own them across the await. A
// failed call yields an empty list, so the caller cannot tell it from a bus that listed nothing.
QCoro::Task<QStringList> busNames(QDBusConnection bus, QString method)
{
    const auto call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"), method);
    QDBusPendingCallWatcher watcher(bus.asyncCall(call));
    co_await qCoro(&watcher, &QDBusPendingCallWatcher::finished);
    const QDBusPendingReply<QStringList> reply = watcher;
    co_return reply.isValid() ? reply.value() : QStringList {};
}

// Whether a Secret Service runs on the session bus or can be started there. The keychain
// library reports its absence as a generic failure; callers need to tell it apart.
QCoro::Task<bool> secretServiceOnBus()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        co_return false;
    const QString name = QStringLiteral("org.freedesktop.secrets");
    // The activatable names are requested only when no running owner is listed, so the usual case
    // costs one bus call.
    co_return (co_await busNames(bus, QStringLiteral("ListNames"))).contains(name)
        || (co_await busNames(bus, QStringLiteral("ListActivatableNames"))).contains(name);
}

// Only Other keeps the library's number; the mapped statuses carry 0, which lets two such errors
// compare equal.
SecretError errorFor(const QKeychain::Job& job)
{
    using Status = SecretError::Status;
    switch (job.error()) {
    case QKeychain::NoError:
        return {Status::Success, 0};
    case QKeychain::EntryNotFound:
        return {Status::ItemNotFound, 0};
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        return {Status::AuthFailed, 0};
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        return {Status::NoKeychainAvailable, 0};
    case QKeychain::CouldNotDeleteEntry:
    case QKeychain::OtherError:
        break;
    }
    return {Status::Other, static_cast<int>(job.error())};
}

// Deletion is deferred because the owning coroutine resumes from the job's own finished signal, so
// the job may still be on the call stack when the pointer goes out of scope.
struct JobDeleter {
    void operator()(QKeychain::Job* job) const { job->deleteLater(); }
};

template<typename JobType>
std::unique_ptr<JobType, JobDeleter> makeJob(const QString& service, const QString& account)
{
    std::unique_ptr<JobType, JobDeleter> job {new JobType(service)};
    // The unique_ptr owns the job. With auto-delete on, the job would also delete itself after
    // finishing, while error() and binaryData() are still to be read.
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(account);
    return job;
}

// Runs the job to its end; the result is the job's error, if any. The job starts on the
// next turn of the loop, after the await is connected: a job without a backend reports
// its failure from inside start().
QCoro::Task<std::optional<SecretError>> run(QKeychain::Job& job)
{
    QMetaObject::invokeMethod(&job, &QKeychain::Job::start, Qt::QueuedConnection);
    co_await qCoro(&job, &QKeychain::Job::finished);
    if (job.error() == QKeychain::NoError)
        co_return std::nullopt;
    SecretError error = errorFor(job);
    // Only the generic status triggers the bus check; a refusal or a missing entry already says
    // enough. If no service is found, the library's code is dropped.
    if (error.status == SecretError::Status::Other && !co_await secretServiceOnBus())
        error = {SecretError::Status::NoKeychainAvailable, 0};
    co_return error;
}

} // namespace

QCoro::Task<std::expected<QByteArray, SecretError>> SecretServiceStore::read(QString service, QString account)
{
    auto job = makeJob<QKeychain::ReadPasswordJob>(service, account);
    if (const auto error = co_await run(*job))
        co_return std::unexpected(*error);
    co_return job->binaryData();
}

QCoro::Task<std::expected<void, SecretError>> SecretServiceStore::write(
    QString service, QString account, QByteArray bytes)
{
    auto job = makeJob<QKeychain::WritePasswordJob>(service, account);
    job->setBinaryData(bytes);
    if (const auto error = co_await run(*job))
        co_return std::unexpected(*error);
    co_return std::expected<void, SecretError> {};
}

QCoro::Task<std::expected<void, SecretError>> SecretServiceStore::remove(QString service, QString account)
{
    auto job = makeJob<QKeychain::DeletePasswordJob>(service, account);
    const auto error = co_await run(*job);
    if (error && error->status != SecretError::Status::ItemNotFound)
        co_return std::unexpected(*error);
    co_return std::expected<void, SecretError> {};
}

} // namespace tessaroy::platform
