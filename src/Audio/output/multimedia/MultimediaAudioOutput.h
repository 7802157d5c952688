// The system's default sound output through Qt Multimedia: blocks handed to play() wait in a short
// fifo that a QAudioSink pulls from on a thread of its own. It starts playing once two blocks wait, so
// the jitter between the engine's blocks and the device's reads does not crackle, and begins again so
// after running dry. Without a usable device the blocks are dropped. Made and destroyed on one thread;
// play() from any thread.
#pragma once

#include "Audio/output/LocalAudioOutput.h"
#include "Platform/Media/AudioFrameFifo.h"
#include "Platform/Runtime/SerialExecutor.h"

#include <atomic>
#include <memory>

namespace tessaroy::audio {

class MultimediaAudioOutput final : public LocalAudioOutput {
public:
    MultimediaAudioOutput();
    ~MultimediaAudioOutput() override;
    MultimediaAudioOutput(const MultimediaAudioOutput&) = delete;
    MultimediaAudioOutput& operator=(const MultimediaAudioOutput&) = delete;

    void play(std::span<const float> block) override;

private:
    std::shared_ptr<platform::AudioFrameFifo> frames_;
    std::atomic<bool> usesDevice_ {false};
    std::unique_ptr<platform::SerialExecutor> executor_;
    // The sink and what it pulls from: made, used and destroyed on the executor thread.
    struct Playback;
    std::unique_ptr<Playback> playback_;
};

} // namespace tessaroy::audio
