#include "Control/ControlSurfaces.h"

#include "Control/Hotkeys/XcbKeyGrabber.h"
#include "Control/MIDI/RtMidiInput.h"
#include "Control/OutputMappingManagerTarget.h"

#include "Platform/Log/Logger.h"

namespace tessaroy::control {

namespace {

const platform::Logger& controlSurfacesLog()
{
    static const platform::Logger log("com.tessaroy.app", "OutputMapping");
    return log;
}

} // namespace

ControlSurfaces& ControlSurfaces::attach(output::OutputMappingManager& manager)
{
    return *new ControlSurfaces(std::make_unique<OutputMappingManagerTarget>(manager), &manager);
}

ControlSurfaces* ControlSurfaces::of(const output::OutputMappingManager& manager)
{
    return manager.findChild<ControlSurfaces*>(QString(), Qt::FindDirectChildrenOnly);
}

ControlSurfaces::ControlSurfaces(std::unique_ptr<MappingTarget> target, QObject* parent)
    : QObject(parent)
    , target_(std::move(target))
{
}

// The controllers go before the target they point at.
ControlSurfaces::~ControlSurfaces()
{
    osc_.reset();
    hotkeys_.reset();
    midi_.reset();
}

OSCController& ControlSurfaces::oscController()
{
    if (!osc_) {
        osc_ = std::make_unique<OSCController>();
        osc_->setOutputMappingManager(target_.get());
    }
    return *osc_;
}

bool ControlSurfaces::oscEnabled() const
{
    return osc_ && osc_->isEnabled;
}

std::expected<void, QString> ControlSurfaces::setOscEnabled(bool enabled)
{
    if (enabled)
        return enableOSCControl();
    if (osc_)
        osc_->stopListening();
    return {};
}

std::expected<void, QString> ControlSurfaces::enableOSCControl()
{
    OSCController& osc = oscController();
    std::expected<void, QString> started = osc.startListening();
    controlSurfacesLog().info("🎯 OSC control enabled on port {}", osc.port.get());
    return started;
}

HotkeyController& ControlSurfaces::hotkeyController()
{
    if (!hotkeys_) {
        hotkeys_ = std::make_unique<HotkeyController>(std::make_unique<XcbKeyGrabber>());
        hotkeys_->setOutputMappingManager(target_.get());
    }
    return *hotkeys_;
}

MIDIController& ControlSurfaces::midiController()
{
    if (!midi_) {
        midi_ = std::make_unique<MIDIController>(std::make_unique<RtMidiInput>());
        midi_->setOutputMappingManager(target_.get());
    }
    return *midi_;
}

bool ControlSurfaces::midiEnabled() const
{
    return midi_ && midi_->isEnabled;
}

std::expected<void, QString> ControlSurfaces::setMidiEnabled(bool enabled)
{
    if (enabled)
        return enableMIDIControl();
    if (midi_)
        midi_->disconnectCurrentDevice();
    return {};
}

std::expected<void, QString> ControlSurfaces::enableMIDIControl()
{
    MIDIController& midi = midiController();
    midi.scanForDevices();
    std::expected<void, QString> connected = midi.connectSelectedOrFirstDevice();
    controlSurfacesLog().info("🎯 MIDI control enabled");
    return connected;
}

bool ControlSurfaces::hotkeyEnabled() const
{
    return hotkeys_ && hotkeys_->isEnabled;
}

void ControlSurfaces::setHotkeyEnabled(bool enabled)
{
    if (enabled)
        hotkeyController().enableHotkeys();
    else if (hotkeys_)
        hotkeys_->disableHotkeys();
}

bool ControlSurfaces::learnMode() const
{
    return (osc_ && osc_->learnMode) || (midi_ && midi_->learnMode);
}

void ControlSurfaces::setLearnMode(bool on)
{
    if (osc_)
        osc_->learnMode = on;
    if (midi_)
        midi_->learnMode = on;
}

void ControlSurfaces::toggleLearnMode()
{
    setLearnMode(!learnMode());
    controlSurfacesLog().info("🎯 Learn mode: {}", platform::logPublic(learnMode() ? "ON" : "OFF"));
}

} // namespace tessaroy::control
