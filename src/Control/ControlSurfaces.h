// The switches of the control surfaces that drive one output mapping: each controller made on first
// use and kept, enabled and disabled here, and the learn mode shared by the MIDI and OSC controllers.
// Made as a child of its output mapping manager, so it lives and ends with it. Main thread only.
#pragma once

#include "Control/Hotkeys/HotkeyController.h"
#include "Control/MIDI/MIDIController.h"
#include "Control/MappingTarget.h"
#include "Control/OSC/OSCController.h"

#include <QObject>

#include <expected>
#include <memory>

namespace tessaroy::output {
class OutputMappingManager;
}

namespace tessaroy::control {

class ControlSurfaces final : public QObject {
    Q_OBJECT
public:
    // Drives `manager` and is owned by it.
    static ControlSurfaces& attach(output::OutputMappingManager& manager);
    static ControlSurfaces* of(const output::OutputMappingManager& manager);

    ControlSurfaces(std::unique_ptr<MappingTarget> target, QObject* parent = nullptr);
    ~ControlSurfaces() override;

    OSCController& oscController();
    HotkeyController& hotkeyController();
    MIDIController& midiController();

    bool oscEnabled() const;
    // True listens on the OSC port and gives the failure when it cannot; false stops listening.
    std::expected<void, QString> setOscEnabled(bool enabled);
    std::expected<void, QString> enableOSCControl();

    bool midiEnabled() const;
    // True scans and connects the selected device, or else the first, and gives why none could be;
    // false disconnects.
    std::expected<void, QString> setMidiEnabled(bool enabled);
    std::expected<void, QString> enableMIDIControl();

    bool hotkeyEnabled() const;
    void setHotkeyEnabled(bool enabled);

    bool learnMode() const;
    void setLearnMode(bool on);
    void toggleLearnMode();

private:
    std::unique_ptr<MappingTarget> target_;
    std::unique_ptr<OSCController> osc_;
    std::unique_ptr<HotkeyController> hotkeys_;
    std::unique_ptr<MIDIController> midi_;
};

} // namespace tessaroy::control
