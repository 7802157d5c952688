// One block of program sound handed to the streaming engine, with its presentation time on the
// host clock. A plain value whose samples are shared between copies; any thread.
#pragma once

#include "Audio/AudioSampleBuffer.h"
#include "Platform/Time/MediaTime.h"

namespace tessaroy::streaming {

struct StreamAudioBuffer {
    explicit StreamAudioBuffer(audio::AudioSampleBuffer buffer)
        : sampleBuffer(std::move(buffer))
        , timestamp(sampleBuffer.presentationTime())
    {
    }

    audio::AudioSampleBuffer sampleBuffer;
    platform::MediaTime timestamp;
};

} // namespace tessaroy::streaming
