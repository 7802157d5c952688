// Synthetic microphones (for tests, and the test microphone's entry in the built program): the list
// is set on command, which also announces the change.
// Main thread for commands; audioInputs() from any thread.
#pragma once

#include "Platform/Capture/AudioInputBackend.h"

#include <mutex>

namespace tessaroy::platform {

class FakeAudioInputBackend final : public AudioInputBackend {
    Q_OBJECT
public:
    using AudioInputBackend::AudioInputBackend;

    void setAudioInputs(std::vector<AudioInputDescription> inputs, bool announce = true)
    {
        {
            std::lock_guard lock(m_mutex);
            m_inputs = std::move(inputs);
        }
        if (announce)
            Q_EMIT audioInputsChanged();
    }

    std::vector<AudioInputDescription> audioInputs() const override
    {
        std::lock_guard lock(m_mutex);
        return m_inputs;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<AudioInputDescription> m_inputs;
};

} // namespace tessaroy::platform
