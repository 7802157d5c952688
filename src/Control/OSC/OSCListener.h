// Runs an OSC receiver on a thread of its own for as long as it lives, so decoding a flood of
// datagrams never holds up the main thread; reports batches and failures on the main thread.
// Made and destroyed on the main thread.
#pragma once

#include "Control/OSC/OSCReceiver.h"

#include <QObject>
#include <QThread>

#include <expected>
#include <memory>

namespace tessaroy::control {

class OSCListener final : public QObject {
    Q_OBJECT
public:
    OSCListener(std::shared_ptr<OSCInbox> inbox, OSCListenSettings settings);
    ~OSCListener() override;

    // Where it is bound, or why it could not be. Called once.
    std::expected<OSCBinding, QString> listen();

Q_SIGNALS:
    void messagesPending();
    void newConnection();
    void receiveFailed(const QString& error);
    void failed(const QString& error);

private:
    QThread thread_;
    OSCReceiver* receiver_;
};

} // namespace tessaroy::control
