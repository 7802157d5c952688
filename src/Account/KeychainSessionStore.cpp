/*
 * Runs loads, saves and removals of the session as a queue of coroutines. Each operation first
 * copies what it needs out of the object, then swaps its own unfinished future into
 * m_lastOperation and waits for the one it took out. Its promise finishes when its frame ends, and
 * that lets the next operation go on.
 */
#include "Account/KeychainSessionStore.h"

#include <QCoroFuture>
#include <QPromise>

namespace tessaroy::account {

namespace {

// Finishes a turn when the operation's coroutine ends, however it ends.
struct TurnEnd {
    // A reference to the operation's local promise: declare the TurnEnd after that promise, so
    // that it is destroyed first.
    QPromise<void>& turn;
    ~TurnEnd() { turn.finish(); }
};

} // namespace

KeychainSessionStore::KeychainSessionStore(
    std::shared_ptr<platform::SecretStore> secrets, QString serviceName)
    : m_secrets(std::move(secrets))
    , m_service(std::move(serviceName))
{
}

QCoro::Task<QPromise<void>> KeychainSessionStore::takeTurn()
{
    QPromise<void> turn;
    turn.start();
    // Runs before the first suspension, so the order of calls fixes the queue: of A, B and C, B
    // waits for A and C for B. The first operation takes out a default-constructed future, which
    // counts as finished.
    const QFuture<void> previous = std::exchange(m_lastOperation, turn.future());
    co_await previous;
    co_return turn;
}

QCoro::Task<std::optional<SessionData>> KeychainSessionStore::load()
{
    // The store may be gone once the turn comes; the secret store stays with this frame.
    const auto secrets = m_secrets;
    const QString serviceName = m_service;
    QPromise<void> turn = co_await takeTurn();
    const TurnEnd end {turn};
    const auto bytes = co_await secrets->read(serviceName, QString::fromLatin1(account));
    if (!bytes)
        co_return std::nullopt;
    co_return SessionData::decoded(*bytes);
}

QCoro::Task<std::expected<void, platform::SecretError>> KeychainSessionStore::save(SessionData session)
{
    const auto secrets = m_secrets;
    const QString serviceName = m_service;
    QPromise<void> turn = co_await takeTurn();
    const TurnEnd end {turn};
    co_return co_await secrets->write(serviceName, QString::fromLatin1(account), session.encoded());
}

QCoro::Task<std::expected<void, platform::SecretError>> KeychainSessionStore::clear()
{
    const auto secrets = m_secrets;
    const QString serviceName = m_service;
    QPromise<void> turn = co_await takeTurn();
    const TurnEnd end {turn};
    co_return co_await secrets->remove(serviceName, QString::fromLatin1(account));
}

} // namespace tessaroy::account
