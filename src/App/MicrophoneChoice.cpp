/*
 * Turns one flag, fixed at construction, into both the device list and the engine's input factory,
 * so the two cannot disagree about which microphone is in use.
 */
#include "App/MicrophoneChoice.h"

#include "Audio/input/tone/TestMicrophoneInput.h"
#include "Platform/Capture/QtAudioInputBackend.h"
#include "Platform/Capture/fake/FakeAudioInputBackend.h"

namespace tessaroy::app {

MicrophoneChoice::MicrophoneChoice(bool testMicrophone)
    : testMicrophone_(testMicrophone)
{
    if (!testMicrophone_) {
        inputs_ = std::make_unique<platform::QtAudioInputBackend>();
        return;
    }
    auto list = std::make_unique<platform::FakeAudioInputBackend>();
    platform::AudioInputDescription microphone;
    // Id and name come from the input class itself, so the listed entry matches the device the
    // engine opens.
    microphone.uniqueId = audio::TestMicrophoneInput::deviceID;
    microphone.name = audio::TestMicrophoneInput::deviceName;
    list->setAudioInputs({microphone}, false);
    inputs_ = std::move(list);
}

MicrophoneChoice MicrophoneChoice::fromEnvironment()
{
    // Only the exact value "1" selects the test microphone; unset, empty or "true" keeps the
    // system's.
    return MicrophoneChoice(qEnvironmentVariable(testMicrophoneVariable) == u"1");
}

audio::AudioEngine::InputFactory MicrophoneChoice::inputFactory(const platform::HostClock& clock) const
{
    if (testMicrophone_)
        return [&clock]() -> std::unique_ptr<audio::AudioInput> {
            return std::make_unique<audio::TestMicrophoneInput>(clock);
        };
    return audio::AudioEngine::systemMicrophone(clock);
}

} // namespace tessaroy::app
