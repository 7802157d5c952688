/*
 * Connects one MIDI source at a time and carries its bytes through the parser to a handler for
 * each kind of message. A control change is looked up in `parameterMappings_`, scaled and applied
 * to the mapping target; a note-on looks in the same table under a shifted key and can only apply
 * a preset. The operator's choice, `chosenDeviceId`, is kept apart from `selectedDevice`, the
 * source connected now, so a choice outlives a failed connection or an unplugged device. Without a
 * mapping target, messages are logged but change nothing.
 */
#include "Control/MIDI/MIDIController.h"

#include "Control/MIDI/MIDIParser.h"

#include "Platform/Log/LogText.h"
#include "Platform/Log/Logger.h"
#include "Platform/Time/SystemHostClock.h"

#include <QRegularExpression>

#include <algorithm>

namespace tessaroy::control {

namespace {

const platform::Logger& midiLog()
{
    static const platform::Logger log("com.tessaroy.app", "MIDI");
    return log;
}

// Note n is mapped under this plus n.
constexpr int noteKeyOffset = 128;

// "Pads:Pads MIDI 1 28:0" without its " 28:0".
QString withoutSequencerNumbers(const QString& portName)
{
    // Anchored at the end, so digits and colons inside the port name itself stay. Static, so the
    // pattern is compiled once.
    static const QRegularExpression numbers(QStringLiteral("\\s+\\d+:\\d+$"));
    return QString(portName).remove(numbers);
}

// Port names come from the devices.
QString deviceName(const MIDIDevice& device)
{
    return platform::cutForLog(device.name);
}

} // namespace

MIDIController::MIDIController(std::unique_ptr<MIDIInput> input, QObject* parent)
    : MIDIController(std::move(input), platform::SystemHostClock::shared(), parent)
{
}

MIDIController::MIDIController(
    std::unique_ptr<MIDIInput> input, const platform::HostClock& clock, QObject* parent)
    : QObject(parent)
    , input_(std::move(input))
    , deviceLog_(midiLog(), clock)
{
    // The callback captures `this`, which is why the destructor clears it.
    input_->received = [this](const QByteArray& bytes) { handleBytes(bytes); };
    if (const std::optional<QString> reason = input_->unavailableReason()) {
        unavailableReason = QStringLiteral("MIDI is unavailable: ") + *reason;
        midiLog().error("🎹 Failed to create MIDI client: {} - MIDI will be unavailable",
            platform::logPublic(platform::cutForLog(*reason)));
    } else {
        midiLog().info("🎹 MIDI Controller initialized successfully");
    }
    // Runs even when MIDI is unavailable; the list then holds whatever names the input returns.
    scanForDevices();
    setupDefaultMappings();
}

MIDIController::~MIDIController()
{
    // Members are destroyed in reverse order, so `deviceLog_` and the table go before `input_`.
    // Bytes arriving while the input closes must not reach them.
    input_->received = nullptr;
}

// Replaces the whole list and leaves the choice and the connection alone. Port names serve as ids,
// so connectToDevice() can hand an id straight to the input.
void MIDIController::scanForDevices()
{
    QList<MIDIDevice> devices;
    for (const QString& name : input_->sourceNames())
        devices.append({name, name, false});
    availableDevices = devices;
    midiLog().info("🎹 Found {} MIDI devices", devices.size());
}

std::expected<void, QString> MIDIController::connectToDevice(const MIDIDevice& device)
{
    // The old source is let go before the new one is tried, so a failure leaves nothing connected
    // and both flags false.
    disconnectCurrentDevice();
    const std::expected<void, QString> connected = input_->connect(device.id);
    if (!connected) {
        midiLog().error("🎹 Failed to connect to MIDI device: {} ({})",
            platform::logPublic(deviceName(device)),
            platform::logPublic(platform::cutForLog(connected.error())));
        return connected;
    }
    selectedDevice = device;
    isConnected = true;
    isEnabled = true;
    midiLog().info("🎹 Connected to MIDI device: {}", platform::logPublic(deviceName(device)));
    return {};
}

void MIDIController::disconnectCurrentDevice()
{
    // A copy, because the name is still logged after `selectedDevice` is cleared.
    const std::optional<MIDIDevice> device = selectedDevice;
    if (!device)
        return;
    input_->disconnect();
    selectedDevice = std::nullopt;
    isConnected = false;
    isEnabled = false;
    midiLog().info("🎹 Disconnected from MIDI device: {}", platform::logPublic(deviceName(*device)));
}

std::expected<void, QString> MIDIController::chooseDevice(const std::optional<MIDIDevice>& device)
{
    // Stored before connecting, so the choice stays when the connection fails and
    // connectChosenDevice() can try it again.
    chosenDeviceId = device ? device->id : QString();
    if (!device) {
        disconnectCurrentDevice();
        return {};
    }
    return connectToDevice(*device);
}

std::optional<MIDIDevice> MIDIController::chosenDevice() const
{
    const QString& chosen = chosenDeviceId;
    if (chosen.isEmpty())
        return std::nullopt;
    const QList<MIDIDevice>& devices = availableDevices;
    // The exact id goes first, so that of two ports differing only in their numbers the chosen one
    // wins.
    auto found = std::ranges::find(devices, chosen, &MIDIDevice::id);
    if (found == devices.cend()) {
        // A choice saved as "Pads:Pads MIDI 1 28:0" still finds "Pads:Pads MIDI 1 32:0", since
        // both shorten to "Pads:Pads MIDI 1". When several match, the first in the list is taken.
        found = std::ranges::find_if(
            devices, [stable = withoutSequencerNumbers(chosen)](const MIDIDevice& device) {
                return withoutSequencerNumbers(device.id) == stable;
            });
    }
    return found == devices.cend() ? std::nullopt : std::optional<MIDIDevice>(*found);
}

// Works from the last scan and does not start one, so call scanForDevices() first to notice a
// device just plugged in.
std::expected<void, QString> MIDIController::connectChosenDevice()
{
    if (!unavailableReason->isEmpty())
        return std::unexpected(unavailableReason.get());
    if (chosenDeviceId->isEmpty())
        return std::unexpected(QStringLiteral("No MIDI device is chosen, so none is connected"));
    const std::optional<MIDIDevice> device = chosenDevice();
    if (!device) {
        // Drops a source still connected from before, so the controller is never left on a device
        // other than the choice. The choice itself is kept.
        disconnectCurrentDevice();
        return std::unexpected(QStringLiteral("The chosen MIDI device is not connected to this computer: %1")
                                   .arg(chosenDeviceId.get()));
    }
    return connectToDevice(*device);
}

// All four keys are below 128, so notes do nothing until a preset mapping is added at 128 or
// above.
void MIDIController::setupDefaultMappings()
{
    addParameterMapping(1, MIDIMappableParameter::scale, {0.1F, 3.0F});
    addParameterMapping(7, MIDIMappableParameter::opacity, {0.0F, 1.0F});
    addParameterMapping(10, MIDIMappableParameter::positionX, {0.0F, 1.0F});
    addParameterMapping(74, MIDIMappableParameter::rotation, {-180.0F, 180.0F});
}

void MIDIController::addParameterMapping(
    quint8 controlNumber, MIDIMappableParameter parameter, MIDIRange outputRange)
{
    // Each key holds one mapping: adding another for the same number replaces the first.
    parameterMappings_.insert(controlNumber, MIDIParameterMapping {controlNumber, parameter, outputRange});
    midiLog().info("🎹 Added MIDI mapping: CC {} -> {}", controlNumber, platform::logPublic(text(parameter)));
}

void MIDIController::removeParameterMapping(quint8 controlNumber)
{
    parameterMappings_.remove(controlNumber);
    midiLog().info("🎹 Removed MIDI mapping: CC {}", controlNumber);
}

void MIDIController::handleBytes(const QByteArray& bytes)
{
    // One delivery may hold several messages; they are handled in the order the parser returns
    // them.
    for (const MIDIMessage& message : parseMIDIBytes(bytes)) {
        switch (message.kind) {
        case MIDIMessage::Kind::controlChange:
            handleControlChange(message.number, message.value, message.channel);
            break;
        case MIDIMessage::Kind::noteOn:
            handleNoteOn(message.number, message.value, message.channel);
            break;
        case MIDIMessage::Kind::noteOff:
            handleNoteOff(message.number, message.channel);
            break;
        }
    }
}

void MIDIController::handleControlChange(quint8 controlNumber, quint8 value, quint8 channel)
{
    deviceLog_.debug("🎹 CC: Controller {} = {} on channel {}", controlNumber, value, channel);
    // Learn mode returns before the lookup, so moving a control changes nothing in the output.
    if (learnMode) {
        deviceLog_.info("🎹 Learn mode: CC {} = {}", controlNumber, value);
        return;
    }
    const auto mapping = parameterMappings_.constFind(controlNumber);
    if (mapping == parameterMappings_.cend() || !manager_)
        return;
    // With the default rotation mapping, CC 74 at 0 gives -180, at 127 gives 180 and at 64 about
    // 1.4.
    if (!applyParameterValue(*manager_, mapping->parameter, mapping->scaled(value))) {
        deviceLog_.info("🎹 CC {} = {} selects no preset", controlNumber, value);
        return;
    }
    deviceLog_.debug("🎹 Applied MIDI control: {}", platform::logPublic(text(mapping->parameter)));
}

void MIDIController::handleNoteOn(quint8 note, quint8 velocity, quint8 channel)
{
    deviceLog_.debug("🎹 Note On: Note {}, Velocity {} on channel {}", note, velocity, channel);
    if (learnMode) {
        deviceLog_.info("🎹 Learn mode: Note On {}", note);
        return;
    }
    // Note 60 is looked up under 188. From 128 on the sum would wrap in eight bits, 128 becoming
    // key 0, a controller's; the range test below rejects such notes before the mapping is used.
    const auto mapping = parameterMappings_.constFind(static_cast<quint8>(noteKeyOffset + note));
    if (note >= noteKeyOffset || mapping == parameterMappings_.cend()
        || mapping->parameter != MIDIMappableParameter::preset || !manager_)
        return;
    // Held as a local list, so the index and the name logged after applyPreset() refer to the same
    // presets.
    const QList<output::OutputMappingPreset> presets = manager_->presets();
    // The range's minimum is the note of the first preset: with a minimum of 60, note 62 asks for
    // position 2.
    const std::optional<qsizetype> index
        = presetIndex(static_cast<float>(note) - mapping->outputRange.min, presets.size());
    if (!index)
        return;
    manager_->applyPreset(presets.at(*index));
    deviceLog_.info("🎹 Applied preset via MIDI note: {}",
        platform::logPublic(platform::cutForLog(presets.at(*index).name)));
}

// Presets are applied on the press, so a release is only logged.
void MIDIController::handleNoteOff(quint8 note, quint8 channel)
{
    deviceLog_.debug("🎹 Note Off: Note {} on channel {}", note, channel);
}

} // namespace tessaroy::control
