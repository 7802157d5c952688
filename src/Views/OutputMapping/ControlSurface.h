// What the output views need of one control surface (OSC, MIDI or the system-wide hotkeys): its state
// as its controller reports it and the switches that turn it and its learn mode on and off. The
// session hands the views one per controller it runs; where it has none the views show that surface
// unavailable with the reason, never a state of their own. Main thread only.
#pragma once

#include "Platform/Observe/ObservableObject.h"

#include <QString>
#include <QStringList>

namespace tessaroy::control {
class ControlSurfaces;
}

namespace tessaroy::views {

class ControlSurface : public platform::ObservableObject {
public:
    virtual bool isEnabled() const = 0;
    // OSC: its listener is ready; MIDI: a device is connected; hotkeys: the keyboard hook is in place.
    virtual bool isConnected() const = 0;
    // Where it listens or what it is connected to ("Port 8000", a device's name); empty when nothing.
    virtual QString endpoint() const = 0;
    // Why switching on did not take, as the controller says it (a port in use, no permission); empty
    // when nothing failed.
    virtual QString problem() const = 0;
    virtual void setEnabled(bool on) = 0;
    virtual bool learnMode() const = 0;
    virtual void setLearnMode(bool on) = 0;
    // The hotkeys' descriptions, the MIDI devices found; empty where the surface lists nothing.
    virtual QStringList entries() const = 0;
};

struct ControlSurfaces {
    ControlSurface* osc = nullptr;
    ControlSurface* midi = nullptr;
    ControlSurface* hotkeys = nullptr;
    // The session's controllers, for the OSC settings and the MIDI device list; none where it runs none.
    control::ControlSurfaces* controllers = nullptr;

    // Learn mode is shared by OSC and MIDI: offered while either is on, on while either learns, and
    // set on each that exists.
    bool offersLearnMode() const;
    bool isLearning() const;
    void setLearnMode(bool on) const;
};

// The text a view shows for a surface the session does not run.
QString controlSurfaceUnavailableReason(const QString& surfaceName);

} // namespace tessaroy::views
