// The MIDI device list beside the MIDI switch: the operator picks the device to connect (or none),
// the choice is remembered, and a line says what is connected, or that nothing is and why. Keeps
// nothing of its own; the control surfaces must outlive it. Main thread only.
#pragma once

#include "Control/ControlSurfaces.h"

#include "Platform/Observe/SubscriptionBag.h"

#include <QWidget>

class QComboBox;
class QLabel;

namespace tessaroy::views {

class MIDIDeviceChooser final : public QWidget {
    Q_OBJECT
public:
    explicit MIDIDeviceChooser(control::ControlSurfaces& controllers, QWidget* parent = nullptr);

    QComboBox* deviceList() const { return devices_; }
    QLabel* stateText() const { return state_; }

private:
    void choose(int index);
    void refresh();

    control::ControlSurfaces& controllers_;
    control::MIDIController& midi_;
    QComboBox* devices_ = nullptr;
    QLabel* state_ = nullptr;
    // Why the last choice could not be connected; empty when it was.
    QString failure_;
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
