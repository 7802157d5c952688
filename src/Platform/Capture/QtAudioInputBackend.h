// The machine's microphones through QMediaDevices. The list is read on the main thread (where
// Qt Multimedia reports changes) and kept behind a lock, so workers read it without touching Qt
// Multimedia off its thread. Main thread owns it.
#pragma once

#include "Platform/Capture/AudioInputBackend.h"

#include <QAudioDevice>
#include <QMediaDevices>

#include <mutex>

namespace tessaroy::platform {

class QtAudioInputBackend final : public AudioInputBackend {
    Q_OBJECT
public:
    explicit QtAudioInputBackend(QObject* parent = nullptr);
    std::vector<AudioInputDescription> audioInputs() const override;

    // What a Qt audio device id says about how the device is attached ("alsa_input.usb-...").
    static uint32_t transportTypeForDeviceId(const std::string& deviceId);

private:
    void reload();

    QMediaDevices* m_devices;
    mutable std::mutex m_mutex;
    std::vector<AudioInputDescription> m_inputs;
};

} // namespace tessaroy::platform
