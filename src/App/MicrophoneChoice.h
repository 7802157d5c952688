// Which microphones the application runs on: the machine's own through Qt Multimedia, or, with
// TESSAROY_TEST_MICROPHONE=1 in the environment, one synthetic "Test Microphone" (a steady tone) in
// the device list and behind the audio engine's microphone, through the same seams as a real one.
// Made once by the production world and kept as long as it; main thread only.
#pragma once

#include "Audio/AudioEngine.h"
#include "Platform/Capture/AudioInputBackend.h"
#include "Platform/Time/HostClock.h"

#include <memory>

namespace tessaroy::app {

class MicrophoneChoice {
public:
    static constexpr const char* testMicrophoneVariable = "TESSAROY_TEST_MICROPHONE";

    explicit MicrophoneChoice(bool testMicrophone);
    static MicrophoneChoice fromEnvironment();

    bool usesTestMicrophone() const { return testMicrophone_; }
    // The list the device manager shows.
    platform::AudioInputBackend& inputs() const { return *inputs_; }
    // What the audio engine opens as its microphone; `clock` stamps the blocks and must outlive it.
    audio::AudioEngine::InputFactory inputFactory(const platform::HostClock& clock) const;

private:
    bool testMicrophone_;
    std::unique_ptr<platform::AudioInputBackend> inputs_;
};

} // namespace tessaroy::app
