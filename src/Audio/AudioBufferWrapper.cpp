/*
 * Moves the buffer in first, then reads time and layout from the member, which works because
 * sampleBuffer is declared before them.
 */
#include "Audio/AudioBufferWrapper.h"

namespace tessaroy::audio {

AudioBufferWrapper::AudioBufferWrapper(AudioSampleBuffer buffer, QString source)
    : sampleBuffer(std::move(buffer))
    , timestamp(sampleBuffer.presentationTime())
    , channelCount(sampleBuffer.effectiveDescription().channelCount)
    , sampleRate(sampleBuffer.effectiveDescription().sampleRate)
    , sourceID(std::move(source))
{
}

} // namespace tessaroy::audio
