/*
 * Creates the OSC, hotkey and MIDI controllers on demand over one shared MappingTarget and
 * switches them on and off. The controller getters create on first call, whereas the state queries
 * and the paths that switch off look only at what already exists, so they never bring an input to
 * life. OSC access and the MIDI device id are read from the settings when their controller is made
 * and written back when the operator changes them.
 */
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

const QString midiDeviceKey = QStringLiteral("midiDevice");

} // namespace

ControlSurfaces& ControlSurfaces::attach(output::OutputMappingManager& manager)
{
    // The manager becomes the QObject parent and deletes this object, so the caller must not
    // delete what the reference points to.
    return *new ControlSurfaces(std::make_unique<OutputMappingManagerTarget>(manager), &manager);
}

// Searches the manager's direct children by type, so no separate registry is needed. Null when
// none is attached.
ControlSurfaces* ControlSurfaces::of(const output::OutputMappingManager& manager)
{
    return manager.findChild<ControlSurfaces*>(QString(), Qt::FindDirectChildrenOnly);
}

ControlSurfaces::ControlSurfaces(std::unique_ptr<MappingTarget> target, QObject* parent)
    : ControlSurfaces(std::move(target), Inputs {}, parent)
{
}

ControlSurfaces::ControlSurfaces(std::unique_ptr<MappingTarget> target, Inputs inputs, QObject* parent)
    : QObject(parent)
    , target_(std::move(target))
    , inputs_(std::move(inputs))
{
    // Each gap is filled on its own, so a caller can replace just one input and keep the defaults
    // for the rest. The factories are only stored here; they run when their controller is first
    // asked for.
    if (!inputs_.makeMIDIInput)
        inputs_.makeMIDIInput = [] { return std::make_unique<RtMidiInput>(); };
    if (!inputs_.makeKeyGrabber)
        inputs_.makeKeyGrabber = [] { return std::make_unique<XcbKeyGrabber>(); };
    if (!inputs_.settings)
        inputs_.settings = &platform::UserDefaults::standard();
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
        // Loaded before the controller is handed out, so its first startListening() already runs
        // under the stored access.
        osc_->access = OSCAccess::load(*inputs_.settings);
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

// The access is saved before listening is tried, so the operator's choice is kept even when the
// restart fails. A controller that is not listening just takes the new access, and the call
// reports success.
std::expected<void, QString> ControlSurfaces::setOscAccess(const OSCAccess& access)
{
    access.save(*inputs_.settings);
    inputs_.settings->sync();
    OSCController& osc = oscController();
    osc.access = access;
    return osc.isEnabled ? osc.startListening() : std::expected<void, QString> {};
}

HotkeyController& ControlSurfaces::hotkeyController()
{
    if (!hotkeys_) {
        // Making the controller takes no keys yet; that waits for enableHotkeys().
        hotkeys_ = std::make_unique<HotkeyController>(inputs_.makeKeyGrabber());
        hotkeys_->setOutputMappingManager(target_.get());
    }
    return *hotkeys_;
}

MIDIController& ControlSurfaces::midiController()
{
    if (!midi_) {
        midi_ = std::make_unique<MIDIController>(inputs_.makeMIDIInput());
        midi_->setOutputMappingManager(target_.get());
        midi_->chosenDeviceId = inputs_.settings->string(midiDeviceKey);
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
    // The scan comes first, so a device plugged in since the last one can be found.
    midi.scanForDevices();
    std::expected<void, QString> connected = midi.connectChosenDevice();
    controlSurfacesLog().info("🎯 MIDI control enabled");
    return connected;
}

std::expected<void, QString> ControlSurfaces::chooseMIDIDevice(const std::optional<MIDIDevice>& device)
{
    MIDIController& midi = midiController();
    // The result does not affect what is stored: a device that cannot be connected now is still
    // remembered, and midiController() picks up its id the next time it builds a controller.
    std::expected<void, QString> connected = midi.chooseDevice(device);
    if (device)
        inputs_.settings->setValue(midiDeviceKey, device->id);
    else
        inputs_.settings->remove(midiDeviceKey);
    inputs_.settings->sync();
    return connected;
}

bool ControlSurfaces::hotkeyEnabled() const
{
    return hotkeys_ && hotkeys_->isEnabled;
}

// No result is returned, unlike for OSC and MIDI; hotkeyEnabled() tells afterwards whether any key
// could be taken.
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

// Reaches only the controllers that exist. One made later is not told of the mode set here.
void ControlSurfaces::setLearnMode(bool on)
{
    if (osc_)
        osc_->learnMode = on;
    if (midi_)
        midi_->learnMode = on;
}

void ControlSurfaces::toggleLearnMode()
{
    // learnMode() is true when either controller is learning, so if just one is, the toggle turns
    // both off instead of swapping them. With neither made, the mode stays off.
    setLearnMode(!learnMode());
    controlSurfacesLog().info("🎯 Learn mode: {}", platform::logPublic(learnMode() ? "ON" : "OFF"));
}

} // namespace tessaroy::control
