// The session's real controllers seen as the output views' control surfaces: each adapter reads the
// state its controller publishes, forwards its change notifications, and switches it through the
// manager's `control::ControlSurfaces`, keeping why switching on failed as its `problem()`. The
// controllers must outlive the adapters. Main thread only.
#pragma once

#include "Control/ControlSurfaces.h"
#include "Views/OutputMapping/ControlSurface.h"

#include "Platform/Observe/Subscription.h"

#include <expected>
#include <functional>

namespace tessaroy::views {

// What the three adapters share: the forwarded notifications and the switch with its last failure.
class ControllerSurface : public ControlSurface {
public:
    using Switch = std::function<std::expected<void, QString>(bool)>;

    QString problem() const override;
    void setEnabled(bool on) override;

protected:
    ControllerSurface(platform::ObservableObject& controller, Switch turn);
    // The controller's own reason for being unusable; empty when it has none.
    virtual QString controllerProblem() const { return {}; }

private:
    Switch turn_;
    QString failure_;
    platform::Subscription forwarded_;
};

// OSC and MIDI publish the same enabled, connected and learn-mode state.
template<typename Controller>
class LearningControllerSurface : public ControllerSurface {
public:
    bool isEnabled() const override { return controller_.isEnabled; }
    bool isConnected() const override { return controller_.isConnected; }
    bool learnMode() const override { return controller_.learnMode; }
    void setLearnMode(bool on) override { controller_.learnMode = on; }

protected:
    LearningControllerSurface(Controller& controller, Switch turn)
        : ControllerSurface(controller, std::move(turn))
        , controller_(controller)
    {
    }

    Controller& controller_;
};

class OSCControllerSurface final : public LearningControllerSurface<control::OSCController> {
public:
    explicit OSCControllerSurface(control::ControlSurfaces& surfaces);
    QString endpoint() const override;
    QStringList entries() const override { return {}; }
};

class MIDIControllerSurface final : public LearningControllerSurface<control::MIDIController> {
public:
    explicit MIDIControllerSurface(control::ControlSurfaces& surfaces);
    QString endpoint() const override;
    QStringList entries() const override;

private:
    QString controllerProblem() const override;
};

// Hotkeys have no learn mode; they count as connected while their grabs are in place.
class HotkeyControllerSurface final : public ControllerSurface {
public:
    explicit HotkeyControllerSurface(control::ControlSurfaces& surfaces);
    bool isEnabled() const override;
    bool isConnected() const override { return isEnabled(); }
    QString endpoint() const override { return {}; }
    bool learnMode() const override { return false; }
    void setLearnMode(bool) override { }
    QStringList entries() const override;

private:
    QString controllerProblem() const override;

    control::HotkeyController& hotkeys_;
};

// One adapter per controller of an output mapping manager, handed to the views as `ControlSurfaces`.
class ControllerSurfaceSet {
public:
    explicit ControllerSurfaceSet(control::ControlSurfaces& surfaces);
    ControlSurfaces surfaces() { return {&osc_, &midi_, &hotkeys_, &controllers_}; }

private:
    control::ControlSurfaces& controllers_;
    OSCControllerSurface osc_;
    MIDIControllerSurface midi_;
    HotkeyControllerSurface hotkeys_;
};

} // namespace tessaroy::views
