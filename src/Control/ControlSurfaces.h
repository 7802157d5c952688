// The switches of the control surfaces that drive one output mapping: each controller made on first
// use and kept, enabled and disabled here, and the learn mode shared by the MIDI and OSC controllers.
// Also keeps the operator's OSC access and MIDI device choice in the user's settings. Made as a child
// of its output mapping manager, so it lives and ends with it. Main thread only.
#pragma once

#include "Control/Hotkeys/HotkeyController.h"
#include "Control/MIDI/MIDIController.h"
#include "Control/MappingTarget.h"
#include "Control/OSC/OSCController.h"

#include "Platform/Settings/UserDefaults.h"

#include <QObject>

#include <expected>
#include <functional>
#include <memory>
#include <optional>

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

    // What the controllers are made over; the real inputs and the user's own settings unless given.
    struct Inputs {
        std::function<std::unique_ptr<MIDIInput>()> makeMIDIInput;
        std::function<std::unique_ptr<KeyGrabber>()> makeKeyGrabber;
        // Must outlive the surfaces.
        platform::UserDefaults* settings = nullptr;
    };

    ControlSurfaces(std::unique_ptr<MappingTarget> target, QObject* parent = nullptr);
    ControlSurfaces(std::unique_ptr<MappingTarget> target, Inputs inputs, QObject* parent = nullptr);
    ~ControlSurfaces() override;

    OSCController& oscController();
    HotkeyController& hotkeyController();
    MIDIController& midiController();

    bool oscEnabled() const;
    // True listens on the OSC port and gives the failure when it cannot; false stops listening.
    std::expected<void, QString> setOscEnabled(bool enabled);
    std::expected<void, QString> enableOSCControl();
    // Stores who may send OSC and, while listening, listens again under it; why that failed.
    std::expected<void, QString> setOscAccess(const OSCAccess& access);

    bool midiEnabled() const;
    // True scans and connects the chosen device and gives why it could not (none chosen, not
    // plugged in); false disconnects.
    std::expected<void, QString> setMidiEnabled(bool enabled);
    std::expected<void, QString> enableMIDIControl();
    // Remembers the operator's device (none forgets it) and connects it; why it could not be.
    std::expected<void, QString> chooseMIDIDevice(const std::optional<MIDIDevice>& device);

    bool hotkeyEnabled() const;
    void setHotkeyEnabled(bool enabled);

    bool learnMode() const;
    void setLearnMode(bool on);
    void toggleLearnMode();

private:
    std::unique_ptr<MappingTarget> target_;
    Inputs inputs_;
    std::unique_ptr<OSCController> osc_;
    std::unique_ptr<HotkeyController> hotkeys_;
    std::unique_ptr<MIDIController> midi_;
};

} // namespace tessaroy::control
