/*
 * Shows the MIDI controller's devices in a list and passes the operator's pick to the control
 * surfaces. The list and the state line are rebuilt from the controller by refresh(), which runs
 * at construction, after a pick and after an announcement; between runs only the text of the last
 * failure is kept.
 */
#include "Views/OutputMapping/MIDIDeviceChooser.h"

#include "Views/OutputMapping/PanelSectionParts.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

namespace tessaroy::views {

MIDIDeviceChooser::MIDIDeviceChooser(control::ControlSurfaces& controllers, QWidget* parent)
    : QWidget(parent)
    , controllers_(controllers)
    , midi_(controllers.midiController())
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    devices_ = new QComboBox;
    devices_->setObjectName(QStringLiteral("midiDeviceChooser"));
    devices_->setAccessibleName(tr("MIDI Device"));
    devices_->setToolTip(tr("MIDI Device"));
    column->addWidget(devices_);
    state_ = panelCaption(QStringLiteral("midiDeviceState"));
    state_->setWordWrap(true);
    column->addWidget(state_);
    connect(devices_, &QComboBox::activated, this, [this](int index) { choose(index); });
    // Queued, so refresh() reads the controller after the code that announced has returned, not in
    // the middle of its change.
    subscriptions_ += midi_.objectWillChange.connect(this, [this] {
        QMetaObject::invokeMethod(
            this, [this] { refresh(); }, Qt::QueuedConnection);
    });
    midi_.scanForDevices();
    refresh();
}

void MIDIDeviceChooser::choose(int index)
{
    const QString id = devices_->itemData(index).toString();
    const QList<control::MIDIDevice>& found = midi_.availableDevices;
    const auto device = std::ranges::find(found, id, &control::MIDIDevice::id);
    // The remembered device that is not plugged in stays the choice.
    if (device == found.cend() && !id.isEmpty())
        return;
    // The "No MIDI Device" entry has an empty id; with no device found under it, nullopt is passed
    // on, which asks for no device.
    const std::expected<void, QString> chosen = controllers_.chooseMIDIDevice(
        device == found.cend() ? std::nullopt : std::optional<control::MIDIDevice>(*device));
    failure_ = chosen ? QString() : chosen.error();
    refresh();
}

void MIDIDeviceChooser::refresh()
{
    const QSignalBlocker quiet(devices_);
    devices_->clear();
    devices_->addItem(tr("No MIDI Device"), QString());
    for (const control::MIDIDevice& device : midi_.availableDevices.get())
        devices_->addItem(device.name, device.id);
    // With neither a chosen device nor a remembered id no index is set below: the first item added
    // to an empty box has already become current, index 0.
    const std::optional<control::MIDIDevice> chosen = midi_.chosenDevice();
    if (chosen)
        devices_->setCurrentIndex(devices_->findData(chosen->id));
    else if (!midi_.chosenDeviceId->isEmpty()) {
        // Remembered but not plugged in: still shown as the choice.
        devices_->addItem(midi_.chosenDeviceId.get(), midi_.chosenDeviceId.get());
        devices_->setCurrentIndex(devices_->count() - 1);
    }

    // The order of the cases matters: a reason for MIDI being unavailable outranks the rest, and
    // the stored failure shows only while a device is remembered but not connected.
    const std::optional<control::MIDIDevice>& connected = midi_.selectedDevice;
    QString state;
    if (!midi_.unavailableReason->isEmpty())
        state = midi_.unavailableReason;
    else if (midi_.isConnected && connected)
        state = tr("Connected to %1").arg(connected->name);
    else if (midi_.chosenDeviceId->isEmpty())
        state = tr("No MIDI device chosen: nothing is connected");
    else
        state = failure_.isEmpty() ? tr("Not connected") : tr("Not connected: %1").arg(failure_);
    setPanelText(state_, state);
}

} // namespace tessaroy::views
