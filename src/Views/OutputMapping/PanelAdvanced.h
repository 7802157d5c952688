// The panel's advanced section: snapping and its threshold, the OSC and MIDI switches with their
// shared learn mode, the way to the OSC settings and the MIDI device list (where the session runs
// the controllers), and the mapping in canvas pixels. The switches show what the controllers report
// and are unavailable, with the reason, where the session runs no such controller. Keeps nothing;
// the manager and the surfaces must outlive it. Main thread only.
#pragma once

#include "Output/OutputMappingManager.h"
#include "Views/Monitor/CoalescedRefresh.h"
#include "Views/OutputMapping/ControlSurface.h"

#include "Platform/Observe/SubscriptionBag.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class QVBoxLayout;

namespace tessaroy::views {

class ControlSurfaceSwitch;
class MIDIDeviceChooser;

class PanelAdvanced final : public QWidget {
    Q_OBJECT
public:
    PanelAdvanced(output::OutputMappingManager& mappingManager, ControlSurfaces surfaces, QWidget* parent = nullptr);

    QCheckBox* snapSwitch() const { return snap_; }
    QLabel* thresholdText() const { return threshold_; }
    QSlider* thresholdSlider() const { return slider_; }
    ControlSurfaceSwitch* oscSwitch() const { return osc_; }
    ControlSurfaceSwitch* midiSwitch() const { return midi_; }
    QCheckBox* learnSwitch() const { return learn_; }
    QLabel* mappingDescription() const { return description_; }
    // None where the session runs no controllers.
    QPushButton* oscSettingsButton() const { return oscSettings_; }
    MIDIDeviceChooser* midiDeviceChooser() const { return midiDevices_; }

private:
    void addControllerSettings(QVBoxLayout* control);
    void refresh();

    output::OutputMappingManager& mappingManager_;
    ControlSurfaces surfaces_;
    QCheckBox* snap_ = nullptr;
    QLabel* threshold_ = nullptr;
    QSlider* slider_ = nullptr;
    ControlSurfaceSwitch* osc_ = nullptr;
    ControlSurfaceSwitch* midi_ = nullptr;
    QCheckBox* learn_ = nullptr;
    QLabel* description_ = nullptr;
    QPushButton* oscSettings_ = nullptr;
    MIDIDeviceChooser* midiDevices_ = nullptr;
    CoalescedRefresh refreshSoon_ {this, [this] { refresh(); }};
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
