// Sound that the engine pulls into every block of a source beside the source's own audio: one block's
// worth of 48 kHz stereo frames from the input's fifo, mixed by the input's own settings (a movie
// layer's player writes the fifo at its own pace). A plain value; any thread.
#pragma once

#include "Audio/AudioMixConfiguration.h"
#include "Platform/Media/AudioFrameFifo.h"

#include <QString>

#include <memory>

namespace tessaroy::audio {

struct AudioMixInput {
    QString id; // names no engine source
    std::shared_ptr<platform::AudioFrameFifo> frames;
    AudioMixConfiguration::AudioSourceConfig settings;
    // Its player already plays it on this machine's device, so the source's local output leaves it out.
    bool heardOnItsOwn = false;

    friend bool operator==(const AudioMixInput&, const AudioMixInput&) = default;
};

} // namespace tessaroy::audio
