// The MIDI input of the control surfaces: lists the MIDI sources, connects the one the operator
// chose (never one on its own), and turns its control changes into output-mapping edits through the
// controller table and its notes into presets. Enabled while a source is connected. In learn mode
// messages are only logged; the lines a device causes are rate-limited. Main thread only.
#pragma once

#include "Control/MIDI/MIDIDevice.h"
#include "Control/MIDI/MIDIInput.h"
#include "Control/MIDI/MIDIMessage.h"
#include "Control/MIDI/MIDIParameterMapping.h"
#include "Control/MappingTarget.h"

#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"

#include "Platform/Log/LogRateLimiter.h"
#include "Platform/Time/HostClock.h"

#include <QHash>
#include <QList>
#include <QObject>

#include <expected>
#include <memory>
#include <optional>

namespace tessaroy::control {

class MIDIController final : public QObject, public platform::ObservableObject {
    Q_OBJECT
public:
    // `clock` paces the log lines a device causes; it must outlive the controller.
    MIDIController(
        std::unique_ptr<MIDIInput> input, const platform::HostClock& clock, QObject* parent = nullptr);
    explicit MIDIController(std::unique_ptr<MIDIInput> input, QObject* parent = nullptr);
    ~MIDIController() override;

    platform::Published<bool> isEnabled {this, false};
    platform::Published<bool> isConnected {this, false};
    platform::Published<QList<MIDIDevice>> availableDevices {this, {}};
    platform::Published<std::optional<MIDIDevice>> selectedDevice {this, std::nullopt};
    platform::Published<bool> learnMode {this, false};
    // Why MIDI cannot be used here; empty when it can.
    platform::Published<QString> unavailableReason {this, {}};
    // The id of the device the operator chose; empty: none, and then nothing is connected.
    platform::Published<QString> chosenDeviceId {this, {}};

    void setOutputMappingManager(MappingTarget* manager) { manager_ = manager; }

    void scanForDevices();
    std::expected<void, QString> connectToDevice(const MIDIDevice& device);
    void disconnectCurrentDevice();
    // Makes `device` the choice and connects it; none forgets the choice and disconnects.
    std::expected<void, QString> chooseDevice(const std::optional<MIDIDevice>& device);
    // Connects the chosen device when the last scan found it; why not otherwise (none chosen, gone).
    std::expected<void, QString> connectChosenDevice();
    // The found device the choice names: the same id, or else the same port once the sequencer's
    // client and port numbers (which change when a device is plugged in again) are set aside.
    std::optional<MIDIDevice> chosenDevice() const;

    void addParameterMapping(quint8 controlNumber, MIDIMappableParameter parameter, MIDIRange outputRange);
    void removeParameterMapping(quint8 controlNumber);
    const QHash<quint8, MIDIParameterMapping>& parameterMappings() const { return parameterMappings_; }

private:
    void setupDefaultMappings();
    void handleBytes(const QByteArray& bytes);
    void handleControlChange(quint8 controlNumber, quint8 value, quint8 channel);
    void handleNoteOn(quint8 note, quint8 velocity, quint8 channel);
    void handleNoteOff(quint8 note, quint8 channel);

    std::unique_ptr<MIDIInput> input_;
    MappingTarget* manager_ = nullptr;
    QHash<quint8, MIDIParameterMapping> parameterMappings_;
    platform::LogRateLimiter deviceLog_;
};

} // namespace tessaroy::control
