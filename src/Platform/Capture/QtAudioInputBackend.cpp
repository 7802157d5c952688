/*
 * Keeps a snapshot of the audio inputs Qt Multimedia reports and refreshes it when they change.
 * reload() turns each QAudioDevice into a description, with the transport type worked out from its
 * id, and moves the list in under the lock that audioInputs() takes to copy it.
 */
#include "Platform/Capture/QtAudioInputBackend.h"

#include "Platform/Capture/CameraPixelFormat.h"

namespace tessaroy::platform {

QtAudioInputBackend::QtAudioInputBackend(QObject* parent)
    : AudioInputBackend(parent)
    , m_devices(new QMediaDevices(this))
{
    reload();
    connect(m_devices, &QMediaDevices::audioInputsChanged, this, [this] {
        // Refreshes before signalling, so a slot that calls audioInputs() gets the new list.
        reload();
        Q_EMIT audioInputsChanged();
    });
}

uint32_t QtAudioInputBackend::transportTypeForDeviceId(const std::string& deviceId)
{
    // The first match wins, so an id with both "usb" and "pci" counts as usb.
    if (deviceId.find("bluez") != std::string::npos)
        return fourCharCode("blue");
    if (deviceId.find("usb") != std::string::npos)
        return fourCharCode("usb ");
    if (deviceId.find("pci") != std::string::npos || deviceId.find("platform") != std::string::npos)
        return fourCharCode("bltn");
    return 0;
}

void QtAudioInputBackend::reload()
{
    std::vector<AudioInputDescription> inputs;
    for (const QAudioDevice& device : QMediaDevices::audioInputs()) {
        AudioInputDescription input;
        input.uniqueId = device.id().toStdString();
        input.name = device.description().toStdString();
        input.transportType = transportTypeForDeviceId(input.uniqueId);
        inputs.push_back(std::move(input));
    }
    // Locked just for the move, so readers do not wait for the device query.
    std::lock_guard lock(m_mutex);
    m_inputs = std::move(inputs);
}

std::vector<AudioInputDescription> QtAudioInputBackend::audioInputs() const
{
    std::lock_guard lock(m_mutex);
    return m_inputs;
}

} // namespace tessaroy::platform
