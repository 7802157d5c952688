/*
 * Drives one camera over VISCA. Public operations build messages with commands_ and pass them to
 * executor_, which owns the link; there openLink, sendInTurn and queryInTurn take turns through
 * gate_, so a query's two exchanges are not mixed with other commands. The connected flag and last
 * position are read from other threads and sit behind lock_. Until connect succeeds, sends and
 * position queries end in notConnected, while getPresets and queryCapabilities answer without a
 * link.
 */
#include "PTZ/VISCAOverIPDriver.h"

#include "PTZ/ViscaConnection.h"
#include "PTZ/ViscaIpPacket.h"
#include "PTZ/ViscaReply.h"
#include "PTZ/ViscaScaling.h"

namespace tessaroy::ptz {

using director::PTZPosition;
using platform::logPublic;

namespace {

// How many presets getPresets lists; queryCapabilities reports the larger slot count below.
constexpr int listedPresets = 16;
constexpr std::int64_t viscaPresetSlots = 256;

} // namespace

VISCAOverIPDriver::VISCAOverIPDriver(QString sourceID, QString address, quint16 port, ConnectionMode mode,
    quint8 cameraAddress, std::optional<QString> name, platform::Scheduler& timers)
    : id_(QUuid::createUuid())
    , name_(name.value_or(QStringLiteral("VISCA Camera (%1)").arg(address)))
    , sourceID_(std::move(sourceID))
    , address_(std::move(address))
    , port_(port)
    , mode_(mode)
    , cameraAddress_(cameraAddress)
    , commands_(cameraAddress)
    , timers_(timers)
    , log_("com.tessaroy", "VISCAOverIP")
    , executor_(std::make_unique<platform::SerialExecutor>(QStringLiteral("tessaroy.visca.connection")))
{
}

VISCAOverIPDriver::~VISCAOverIPDriver()
{
    // Posted rather than called, because connection_ is used only on the executor.
    executor_->post([this] { closeLink(); });
    // Runs the close above before the thread ends.
    executor_.reset();
}

QCoro::Task<bool> VISCAOverIPDriver::isConnected()
{
    std::lock_guard lock(lock_);
    co_return isConnected_;
}

QCoro::Task<std::optional<PTZPosition>> VISCAOverIPDriver::currentPosition()
{
    std::optional<PTZPosition> position;
    {
        std::lock_guard lock(lock_);
        position = currentPosition_;
    }
    co_return position;
}

QCoro::Task<PTZResult<void>> VISCAOverIPDriver::connect()
{
    // Keeps the driver alive while the link opens, whoever else lets it go.
    const auto keepAlive = weak_from_this().lock();
    auto work = [this] { return openLink(); };
    co_return co_await executor_->run(std::move(work));
}

QCoro::Task<> VISCAOverIPDriver::disconnect()
{
    // Null unless a shared_ptr owns the driver, as it does when the factory made it; only then
    // does this hold the driver through the wait.
    const auto keepAlive = weak_from_this().lock();
    // Does not enter gate_, so a disconnect need not wait for an open or an inquiry in progress.
    auto work = [this] {
        closeLink();
        log_.info("Disconnected from VISCA camera");
    };
    co_await executor_->run(std::move(work));
}

QCoro::Task<PTZResult<void>> VISCAOverIPDriver::moveTo(PTZPosition position, float speed)
{
    const auto keepAlive = weak_from_this().lock();
    auto messages = commands_.moveTo(position, speed);
    const auto sent = co_await send(std::move(messages));
    // The clamped position is what the camera was told, recorded at hand-over, so it is a
    // destination and perhaps not yet where the camera points. A failed send leaves the earlier
    // value.
    if (sent)
        setCurrentPosition(ViscaCommandSet::clamped(position));
    co_return sent;
}

// Leaves currentPosition_ as it was, as do the continuous, stop and preset commands, since none of
// them says where the camera will end up. queryPosition brings it up to date.
QCoro::Task<PTZResult<void>> VISCAOverIPDriver::moveRelative(float pan, float tilt, float zoom, float speed)
{
    // VISCA drives have no zoom part; the zoom is ignored.
    Q_UNUSED(zoom);
    const auto keepAlive = weak_from_this().lock();
    const auto message = commands_.moveRelative(pan, tilt, speed);
    co_return co_await sendOne(message);
}

QCoro::Task<PTZResult<void>> VISCAOverIPDriver::startContinuousMove(
    float panSpeed, float tiltSpeed, float zoomSpeed)
{
    const auto keepAlive = weak_from_this().lock();
    auto messages = commands_.startContinuousMove(panSpeed, tiltSpeed, zoomSpeed);
    co_return co_await send(std::move(messages));
}

QCoro::Task<PTZResult<void>> VISCAOverIPDriver::stopMovement()
{
    const auto keepAlive = weak_from_this().lock();
    PTZResult<QList<QByteArray>> messages = commands_.stopMovement();
    co_return co_await send(std::move(messages));
}

QCoro::Task<PTZResult<void>> VISCAOverIPDriver::gotoPreset(int preset)
{
    const auto keepAlive = weak_from_this().lock();
    auto message = commands_.presetRecall(preset);
    co_return co_await sendPreset(std::move(message), PresetAction::recall, preset);
}

QCoro::Task<PTZResult<void>> VISCAOverIPDriver::savePreset(int preset)
{
    const auto keepAlive = weak_from_this().lock();
    auto message = commands_.presetSet(preset);
    co_return co_await sendPreset(std::move(message), PresetAction::store, preset);
}

QCoro::Task<PTZResult<QMap<int, QString>>> VISCAOverIPDriver::getPresets()
{
    QMap<int, QString> presets;
    // Made up here, not read from the camera. Numbers start at 0 and names at 1: preset 0 is
    // "Preset 1" and preset 15 is "Preset 16".
    for (int number = 0; number < listedPresets; ++number)
        presets.insert(number, QStringLiteral("Preset %1").arg(number + 1));
    co_return presets;
}

QCoro::Task<PTZResult<PTZPosition>> VISCAOverIPDriver::queryPosition()
{
    const auto keepAlive = weak_from_this().lock();
    auto work = [this] { return queryInTurn(); };
    const auto position = co_await executor_->run(std::move(work));
    // Replaces the commanded position with the one read; a failed query keeps the old value.
    if (position)
        setCurrentPosition(*position);
    co_return position;
}

QCoro::Task<PTZResult<PTZCapabilities>> VISCAOverIPDriver::queryCapabilities()
{
    // Fixed values, the same for every camera. They are matched by position, so their order must
    // follow the fields of PTZCapabilities.
    const PTZCapabilities capabilities {
        true, true, true, true, viscaPresetSlots, {-1, 1}, {-1, 1}, {0, 1}, 1, 1, 1};
    co_return capabilities;
}

QCoro::Task<PTZResult<void>> VISCAOverIPDriver::send(PTZResult<QList<QByteArray>> messages)
{
    // A message that could not be built returns its error here, before anything reaches the
    // executor.
    if (!messages)
        co_return std::unexpected(messages.error());
    auto work = [this, list = std::move(*messages)] { return sendInTurn(list); };
    co_return co_await executor_->run(std::move(work));
}

QCoro::Task<PTZResult<void>> VISCAOverIPDriver::sendOne(PTZResult<QByteArray> message)
{
    if (!message)
        co_return std::unexpected(message.error());
    // Wrapped as a list of one, so single messages wait their turn like the others.
    PTZResult<QList<QByteArray>> messages = QList<QByteArray> {*message};
    co_return co_await send(std::move(messages));
}

QCoro::Task<PTZResult<void>> VISCAOverIPDriver::sendPreset(
    PTZResult<QByteArray> message, PresetAction action, int preset)
{
    // Success means the packet was handed over, so the log lines below do not prove that the
    // camera has arrived or stored anything.
    const auto sent = co_await sendOne(message);
    if (sent && action == PresetAction::recall)
        log_.info("Moving to preset {}", preset);
    else if (sent)
        log_.info("Saved preset {}", preset);
    co_return sent;
}

QCoro::Task<PTZResult<void>> VISCAOverIPDriver::openLink()
{
    co_await gate_.enter();
    // Connecting again replaces the link: the old one is closed first, and isConnected is false
    // until the new one reports ready.
    closeLink();
    auto connection
        = std::make_shared<ViscaConnection>(
        mode_, cameraAddress_, timers_, [this](bool ready) { setConnected(ready); });
    // Stored before the open, so a disconnect meanwhile finds this link and closes it. The local
    // copy keeps the object alive for the rest of the open when that happens.
    connection_ = connection;
    const auto opened = co_await connection->open(address_, port_, connectTimeout);
    if (opened)
        log_.info("Connected to VISCA camera at {}:{}", logPublic(address_), port_);
    else
        log_.error("VISCA connection failed: {}", logPublic(opened.error().description()));
    // Must be reached on success and failure alike, or later operations would wait at the gate for
    // good.
    gate_.leave();
    co_return opened;
}

QCoro::Task<PTZResult<void>> VISCAOverIPDriver::sendInTurn(QList<QByteArray> messages)
{
    co_await gate_.enter();
    // Starts as success, which is also the result for an empty list. The first failure ends the
    // loop: if the second of three messages fails, the first is already out, the third is not
    // sent, and the second's error is returned.
    PTZResult<void> sent;
    for (const QByteArray& message : messages) {
        sent = sendCommand(message);
        if (!sent)
            break;
    }
    gate_.leave();
    co_return sent;
}

QCoro::Task<PTZResult<PTZPosition>> VISCAOverIPDriver::queryInTurn()
{
    co_await gate_.enter();
    // An inner coroutine, so its early returns still lead to the gate_.leave() below. Pan and tilt
    // come in one answer and zoom in another; if either fails there is no position, not a partial
    // one.
    auto read = [this]() -> QCoro::Task<PTZResult<PTZPosition>> {
        const auto panTiltAnswer = co_await sendCommandWithResponse(
            commands_.panTiltPositionInquiry(), ViscaReply::panTiltAnswerSize);
        if (!panTiltAnswer)
            co_return std::unexpected(panTiltAnswer.error());
        const auto panTilt = ViscaReply::panTiltValues(*panTiltAnswer);
        if (!panTilt)
            co_return std::unexpected(panTilt.error());
        const auto zoomAnswer
            = co_await sendCommandWithResponse(commands_.zoomPositionInquiry(), ViscaReply::zoomAnswerSize);
        if (!zoomAnswer)
            co_return std::unexpected(zoomAnswer.error());
        const auto zoom = ViscaReply::zoomValue(*zoomAnswer);
        if (!zoom)
            co_return std::unexpected(zoom.error());
        co_return PTZPosition {ViscaScaling::panFromValue(panTilt->pan),
            ViscaScaling::tiltFromValue(panTilt->tilt), ViscaScaling::zoomFromValue(*zoom)};
    };
    const auto position = co_await read();
    gate_.leave();
    co_return position;
}

PTZResult<void> VISCAOverIPDriver::sendCommand(const QByteArray& payload)
{
    // No sequence number is spent on a packet that cannot leave.
    if (!connection_ || !connection_->isReady())
        return std::unexpected(PTZError::notConnected());
    // Commands and inquiries draw their numbers from the same counter.
    return connection_->send(ViscaIpPacket::wrap(payload, sequence_.next()));
}

QCoro::Task<PTZResult<QByteArray>> VISCAOverIPDriver::sendCommandWithResponse(
    QByteArray payload, qsizetype answerSize)
{
    // Held here, so a disconnect while we wait cannot take the link from under us.
    const auto connection = connection_;
    if (!connection || !connection->isReady())
        co_return std::unexpected(PTZError::notConnected());
    co_return co_await connection->inquire(std::move(payload), sequence_.next(), answerSize, replyTimeout);
}

void VISCAOverIPDriver::closeLink()
{
    if (connection_) {
        // Closed explicitly before the release, because a waiting inquiry or open may hold another
        // reference, and dropping ours alone would not end the link.
        connection_->close();
        connection_.reset();
    }
    // Also runs when there was no link, so the flag is false after every close.
    setConnected(false);
}

void VISCAOverIPDriver::setConnected(bool connected)
{
    std::lock_guard lock(lock_);
    isConnected_ = connected;
}

void VISCAOverIPDriver::setCurrentPosition(const PTZPosition& position)
{
    std::lock_guard lock(lock_);
    currentPosition_ = position;
}

} // namespace tessaroy::ptz
