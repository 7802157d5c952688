/*
 * Runs the OSC side on the main thread: it owns the listener, the address table and the published
 * state. The listener fills the shared inbox and signals; processPendingMessages empties it and
 * sends each message to learn mode or to the table. A mapped message is scaled, checked and passed
 * to applyParameterValue. Log lines that senders can trigger go through senderLog_, the
 * controller's own through oscLog.
 */
#include "Control/OSC/OSCController.h"

#include "Control/OSC/OSCListener.h"

#include "Platform/Log/LogText.h"
#include "Platform/Log/Logger.h"
#include "Platform/Time/SystemHostClock.h"

#include <cmath>

namespace tessaroy::control {

namespace {

const platform::Logger& oscLog()
{
    static const platform::Logger log("com.tessaroy.app", "OSC");
    return log;
}

// Senders choose the addresses; past this many distinct unknown ones nothing more is logged.
constexpr qsizetype maximumLoggedUnknownAddresses = 256;

} // namespace

OSCController::OSCController(const platform::HostClock& clock, QObject* parent)
    : QObject(parent)
    , senderLog_(oscLog(), clock)
{
    setupDefaultMappings();
}

OSCController::OSCController(QObject* parent)
    : OSCController(platform::SystemHostClock::shared(), parent)
{
}

// Defined here, where OSCListener is complete, because the unique_ptr to it must be able to delete
// it.
OSCController::~OSCController() = default;

// Size and preset have no default address; they can be driven only after addParameterMapping.
void OSCController::setupDefaultMappings()
{
    addParameterMapping(
        QStringLiteral("/tessaroy/output/position/x"), OSCMappableParameter::positionX, {0, 1}, {0, 1});
    addParameterMapping(
        QStringLiteral("/tessaroy/output/position/y"), OSCMappableParameter::positionY, {0, 1}, {0, 1});
    addParameterMapping(
        QStringLiteral("/tessaroy/output/scale"), OSCMappableParameter::scale, {0, 1}, {0.1F, 3.0F});
    addParameterMapping(
        QStringLiteral("/tessaroy/output/rotation"), OSCMappableParameter::rotation, {0, 1}, {-180, 180});
    addParameterMapping(
        QStringLiteral("/tessaroy/output/opacity"), OSCMappableParameter::opacity, {0, 1}, {0, 1});
}

void OSCController::addParameterMapping(
    const QString& address, OSCMappableParameter parameter, OSCRange inputRange, OSCRange outputRange)
{
    // Each address has one mapping: adding an address again replaces its earlier row.
    parameterMappings_.insert(address, OSCParameterMapping {address, parameter, inputRange, outputRange});
    oscLog().info("🎛️ Added OSC mapping");
}

void OSCController::removeParameterMapping(const QString& address)
{
    parameterMappings_.remove(address);
    oscLog().info("🎛️ Removed OSC mapping");
}

std::expected<void, QString> OSCController::startListening()
{
    // Stopping first releases the old sockets, so the same port can be bound again, and clears the
    // published state. If listen then fails, the controller simply stays stopped and the new
    // listener is destroyed on return.
    stopListening();
    auto listener = std::make_unique<OSCListener>(inbox_, OSCListenSettings {port, access});
    std::expected<OSCBinding, QString> bound = listener->listen();
    if (!bound) {
        oscLog().error("🎛️ Failed to start OSC listener: {} - OSC will be unavailable",
            platform::logPublic(bound.error()));
        return std::unexpected(bound.error());
    }
    connect(listener.get(), &OSCListener::messagesPending, this, &OSCController::processPendingMessages);
    connect(listener.get(), &OSCListener::failed, this, &OSCController::listenerFailed);
    connect(listener.get(), &OSCListener::newConnection, this,
        [this] { senderLog_.info("🎛️ New OSC connection established"); });
    connect(listener.get(), &OSCListener::receiveFailed, this, [this](const QString& error) {
        senderLog_.error("🎛️ OSC receive error: {}", platform::logPublic(error));
    });
    // Moving the pointer leaves the listener itself in place, so the connections made above still
    // hold.
    listener_ = std::move(listener);
    binding_ = std::move(*bound);
    isEnabled = true;
    isConnected = true;
    oscLog().info("🎛️ OSC Controller listening on port {}", binding_.port);
    return {};
}

void OSCController::stopListening()
{
    // The listener goes before the inbox is emptied, so a late call to processPendingMessages
    // finds nothing from the old run.
    listener_.reset();
    binding_ = {};
    // What was read but not yet applied belongs to the listening that ends here.
    inbox_->takeAll();
    isConnected = false;
    isEnabled = false;
    oscLog().info("🎛️ OSC Controller stopped");
}

// Clears only isConnected. isEnabled stays true and the listener stays in place until
// stopListening or a new startListening, so the two flags together tell a failed listener from a
// stopped one.
void OSCController::listenerFailed(const QString& error)
{
    oscLog().error("🎛️ OSC Controller failed: {}", platform::logPublic(error));
    isConnected = false;
}

void OSCController::processPendingMessages()
{
    for (const OSCMessage& message : inbox_->takeAll()) {
        senderLog_.debug("🎛️ Received OSC message: {} with {} arguments",
            platform::logPublic(platform::cutForLog(message.address)), message.arguments.size());
        // Tested for each message, so a change of learnMode takes effect within a batch.
        if (learnMode)
            handleLearnMode(message);
        else
            handleMappedMessage(message);
    }
}

void OSCController::handleLearnMode(const OSCMessage& message)
{
    senderLog_.info(
        "🎛️ Learn mode: Received {}", platform::logPublic(platform::cutForLog(message.address)));
}

void OSCController::handleMappedMessage(const OSCMessage& message)
{
    const auto mapping = parameterMappings_.constFind(message.address);
    if (mapping == parameterMappings_.cend()) {
        // Unknown addresses are noted even when no manager is set, since this test comes first.
        noteUnknownAddress(message.address);
        return;
    }
    if (!manager_ || message.arguments.isEmpty())
        return;
    // Only the first argument counts, and only as a float. The decoder keeps integers as qint32,
    // so an integer 1 sent to the opacity address changes nothing, while 1.0 is applied.
    const float* value = std::get_if<float>(&message.arguments.first());
    if (!value)
        return;
    const float mapped = mapping->scaled(*value);
    // Checked after scaling, so a non-finite result stops here whatever produced it. Only the
    // preset case of applyParameterValue has such a check; the other cases pass the value straight
    // to the target.
    if (!std::isfinite(mapped)) {
        senderLog_.debug("🎛️ Refused OSC value that is not finite for {}",
            platform::logPublic(platform::cutForLog(message.address)));
        return;
    }
    applyParameterValue(*manager_, mapping->parameter, mapped);
    senderLog_.debug("🎛️ Applied OSC control");
}

void OSCController::noteUnknownAddress(const QString& address)
{
    // Bounds both the log and the set's memory: the 256th distinct address is still logged, the
    // 257th is not. A repeated address is logged once.
    if (loggedUnknownAddresses_.size() >= maximumLoggedUnknownAddresses
        || loggedUnknownAddresses_.contains(address))
        return;
    loggedUnknownAddresses_.insert(address);
    senderLog_.info("🎛️ No OSC mapping for {}", platform::logPublic(platform::cutForLog(address)));
}

} // namespace tessaroy::control
