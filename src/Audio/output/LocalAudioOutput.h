// The seam to this machine's sound device: what a source sounds like in the room, handed over one mixed
// block at a time (1024 frames of 48 kHz float stereo, interleaved) on the audio engine's executor. An
// implementation copies what it needs and returns at once; it never blocks the engine. Shared by the
// audio engine and its maker; any thread may destroy it.
#pragma once

#include <span>

namespace tessaroy::audio {

class LocalAudioOutput {
public:
    virtual ~LocalAudioOutput() = default;
    virtual void play(std::span<const float> block) = 0;
};

} // namespace tessaroy::audio
