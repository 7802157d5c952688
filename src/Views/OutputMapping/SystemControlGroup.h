// The output system's "External Control" group: a switch per control surface (OSC, MIDI, hotkeys)
// with what its controller reports beside it (its port, its device or device count, its shortcut
// count, "Connected"), the learn mode while OSC or MIDI is on, and the buttons that open the hotkey
// list and the controller settings. A surface the session does not run is shown unavailable with the
// reason. Keeps nothing; the surfaces must outlive it. Main thread only.
#pragma once

// Qt first: moc cannot read the standard concepts header before Qt's own.
#include <QGroupBox>

#include "Views/Monitor/CoalescedRefresh.h"
#include "Views/OutputMapping/ControlSurface.h"

#include "Platform/Observe/SubscriptionBag.h"

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace tessaroy::views {

class ControlSurfaceSwitch;

class SystemControlGroup final : public QGroupBox {
    Q_OBJECT
public:
    SystemControlGroup(ControlSurfaces surfaces, std::function<void()> viewShortcuts,
        std::function<void()> controllerSettings, QWidget* parent = nullptr);

    ControlSurfaceSwitch* oscSwitch() const { return switches_[0]; }
    ControlSurfaceSwitch* midiSwitch() const { return switches_[1]; }
    ControlSurfaceSwitch* hotkeySwitch() const { return switches_[2]; }
    // What each surface reports: its endpoint or count, or why it is unavailable.
    QLabel* oscText() const { return details_[0]; }
    QLabel* midiText() const { return details_[1]; }
    QLabel* hotkeyText() const { return details_[2]; }
    QLabel* oscConnected() const { return connected_; }
    QCheckBox* learnSwitch() const { return learn_; }
    QPushButton* viewShortcutsButton() const { return shortcuts_; }
    QPushButton* controllerSettingsButton() const { return settings_; }

    void refresh();

private:
    ControlSurfaces surfaces_;
    ControlSurfaceSwitch* switches_[3] = {};
    QLabel* details_[3] = {};
    QLabel* connected_ = nullptr;
    QWidget* learnRow_ = nullptr;
    QCheckBox* learn_ = nullptr;
    QPushButton* shortcuts_ = nullptr;
    QPushButton* settings_ = nullptr;
    CoalescedRefresh refreshSoon_ {this, [this] { refresh(); }};
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
