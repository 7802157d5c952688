// One incoming audio buffer of a source, with the layout figures the mixer reads. A plain value;
// any thread.
#pragma once

#include "Audio/AudioSampleBuffer.h"

#include <QString>

namespace tessaroy::audio {

struct AudioBufferWrapper {
    // Reads the time and the layout of the buffer; a buffer without a layout counts as 2 channels
    // at 48000 Hz.
    AudioBufferWrapper(AudioSampleBuffer sampleBuffer, QString sourceID);

    AudioSampleBuffer sampleBuffer;
    platform::MediaTime timestamp;
    int channelCount;
    double sampleRate;
    QString sourceID;
};

} // namespace tessaroy::audio
