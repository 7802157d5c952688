// Lets an outside OSC sender drive the output mapping: listens for UDP datagrams (port 8000 unless
// changed; on this computer only unless `access` widens it to all networks or to a list of
// senders), reads each as one message on the listener's thread and, on the main thread, applies each
// address's newest message through the address table, or only logs it in learn mode. Malformed
// datagrams and refused senders are counted, not logged; the lines senders cause are cut and
// rate-limited. Main thread only.
#pragma once

#include "Control/MappingTarget.h"
#include "Control/OSC/OSCAccess.h"
#include "Control/OSC/OSCInbox.h"
#include "Control/OSC/OSCMessage.h"
#include "Control/OSC/OSCParameterMapping.h"
#include "Control/OSC/OSCReceiver.h"

#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"

#include "Platform/Log/LogRateLimiter.h"
#include "Platform/Time/HostClock.h"

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QSet>

#include <expected>
#include <memory>

namespace tessaroy::control {

class OSCListener;

class OSCController final : public QObject, public platform::ObservableObject {
    Q_OBJECT
public:
    static constexpr quint16 defaultPort = 8000;

    // `clock` paces the log lines senders cause; it must outlive the controller.
    explicit OSCController(const platform::HostClock& clock, QObject* parent = nullptr);
    explicit OSCController(QObject* parent = nullptr);
    ~OSCController() override;

    platform::Published<bool> isEnabled {this, false};
    platform::Published<bool> isConnected {this, false};
    platform::Published<quint16> port {this, defaultPort};
    platform::Published<bool> learnMode {this, false};
    // Read when listening starts.
    platform::Published<OSCAccess> access {this, {}};

    // Non-owning; null when there is nothing to drive.
    void setOutputMappingManager(MappingTarget* manager) { manager_ = manager; }

    // Stops, then listens on `port`; why it could not, when it could not.
    std::expected<void, QString> startListening();
    void stopListening();
    // The port actually bound while listening (differs from `port` only when that is 0).
    quint16 boundPort() const { return binding_.port; }
    // The local addresses of the listening sockets; empty while not listening.
    const QList<QHostAddress>& boundAddresses() const { return binding_.addresses; }
    quint64 droppedDatagramCount() const { return inbox_->droppedCount(); }
    // Datagrams from senders the access does not admit.
    quint64 refusedSenderCount() const { return inbox_->refusedCount(); }

    void addParameterMapping(
        const QString& address, OSCMappableParameter parameter, OSCRange inputRange, OSCRange outputRange);
    void removeParameterMapping(const QString& address);
    const QHash<QString, OSCParameterMapping>& parameterMappings() const { return parameterMappings_; }

private:
    void setupDefaultMappings();
    void processPendingMessages();
    void handleMappedMessage(const OSCMessage& message);
    void handleLearnMode(const OSCMessage& message);
    void noteUnknownAddress(const QString& address);
    void listenerFailed(const QString& error);

    MappingTarget* manager_ = nullptr;
    std::shared_ptr<OSCInbox> inbox_ = std::make_shared<OSCInbox>();
    std::unique_ptr<OSCListener> listener_;
    OSCBinding binding_;
    platform::LogRateLimiter senderLog_;
    QHash<QString, OSCParameterMapping> parameterMappings_;
    QSet<QString> loggedUnknownAddresses_;
};

} // namespace tessaroy::control
