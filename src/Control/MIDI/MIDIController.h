// The MIDI input of the control surfaces: lists the MIDI sources, connects one, and turns its
// control changes into output-mapping edits through the controller table and its notes into presets.
// Enabled while a source is connected. In learn mode messages are only logged. Main thread only.
#pragma once

#include "Control/MIDI/MIDIDevice.h"
#include "Control/MIDI/MIDIInput.h"
#include "Control/MIDI/MIDIMessage.h"
#include "Control/MIDI/MIDIParameterMapping.h"
#include "Control/MappingTarget.h"

#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"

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
    explicit MIDIController(std::unique_ptr<MIDIInput> input, QObject* parent = nullptr);
    ~MIDIController() override;

    platform::Published<bool> isEnabled {this, false};
    platform::Published<bool> isConnected {this, false};
    platform::Published<QList<MIDIDevice>> availableDevices {this, {}};
    platform::Published<std::optional<MIDIDevice>> selectedDevice {this, std::nullopt};
    platform::Published<bool> learnMode {this, false};
    // Why MIDI cannot be used here; empty when it can.
    platform::Published<QString> unavailableReason {this, {}};

    void setOutputMappingManager(MappingTarget* manager) { manager_ = manager; }

    void scanForDevices();
    std::expected<void, QString> connectToDevice(const MIDIDevice& device);
    void disconnectCurrentDevice();
    // Connects the selected device again, or else the first one found; why none could be.
    std::expected<void, QString> connectSelectedOrFirstDevice();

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
    // The device connected last, connected again when MIDI control is switched on.
    QString lastDeviceId_;
};

} // namespace tessaroy::control
