// Where tokens and stream keys live: one byte string per (service, account) pair, at most
// one item per pair. Implementations never block the calling thread and never fall back
// to plain text.
//
// write() replaces what the pair held; remove() of a missing item succeeds, so removing
// is safe to repeat. Callers own the store; call it from the thread that created it.
#pragma once

#include "Platform/Secrets/SecretError.h"

#include <QByteArray>
#include "Platform/Runtime/Task.h"
#include <QString>
#include <expected>

namespace tessaroy::platform {

class SecretStore {
public:
    virtual ~SecretStore() = default;

    virtual QCoro::Task<std::expected<QByteArray, SecretError>> read(QString service, QString account) = 0;
    virtual QCoro::Task<std::expected<void, SecretError>> write(
        QString service, QString account, QByteArray bytes)
        = 0;
    virtual QCoro::Task<std::expected<void, SecretError>> remove(QString service, QString account) = 0;
};

} // namespace tessaroy::platform
