#include "Audio/AudioSampleBuffer.h"

#include <cstdint>
#include <cstring>

namespace tessaroy::audio {

namespace {

template<class Sample>
Sample loadSample(const char* bytes)
{
    Sample value;
    std::memcpy(&value, bytes, sizeof(Sample));
    return value;
}

float sampleAt(const char* bytes, AudioSampleFormat format)
{
    switch (format) {
    case AudioSampleFormat::float32:
        return loadSample<float>(bytes);
    case AudioSampleFormat::int16:
        return float(loadSample<std::int16_t>(bytes)) * (1.0f / 32768.0f);
    case AudioSampleFormat::int32:
        return float(double(loadSample<std::int32_t>(bytes)) * (1.0 / 2147483648.0));
    }
    return 0.0f;
}

} // namespace

std::expected<AudioSampleBuffer, AudioProcessingError> AudioSampleBuffer::make(
    const AudioStreamDescription& description, QByteArray data, platform::MediaTime presentationTime)
{
    auto buffer = withoutData(description, presentationTime);
    if (buffer) {
        buffer->data_ = std::move(data);
        buffer->hasData_ = true;
    }
    return buffer;
}

std::expected<AudioSampleBuffer, AudioProcessingError> AudioSampleBuffer::fromInterleavedFloats(
    std::span<const float> samples, double sampleRate, int channelCount, platform::MediaTime presentationTime)
{
    QByteArray data(reinterpret_cast<const char*>(samples.data()), qsizetype(samples.size_bytes()));
    return make(
        {AudioSampleFormat::float32, true, channelCount, sampleRate}, std::move(data), presentationTime);
}

AudioSampleBuffer AudioSampleBuffer::withoutDescription(QByteArray data, platform::MediaTime presentationTime)
{
    AudioSampleBuffer buffer;
    buffer.data_ = std::move(data);
    buffer.hasData_ = true;
    buffer.presentationTime_ = presentationTime;
    return buffer;
}

std::expected<AudioSampleBuffer, AudioProcessingError> AudioSampleBuffer::withoutData(
    const AudioStreamDescription& description, platform::MediaTime presentationTime)
{
    if (!description.isValid())
        return std::unexpected(AudioProcessingError(AudioProcessingError::Code::formatConversionFailed,
            "A buffer needs at least one channel and a positive sample rate."));
    AudioSampleBuffer buffer;
    buffer.description_ = description;
    buffer.presentationTime_ = presentationTime;
    return buffer;
}

int AudioSampleBuffer::frameCount() const
{
    return int(data_.size() / effectiveDescription().bytesPerFrame());
}

std::vector<float> AudioSampleBuffer::interleavedFloats() const
{
    const AudioStreamDescription description = effectiveDescription();
    const int frames = frameCount();
    const int channels = description.channelCount;
    const int sampleBytes = bytesPerSample(description.sampleFormat);
    std::vector<float> samples(std::size_t(frames) * std::size_t(channels));
    const char* bytes = data_.constData();
    for (int frame = 0; frame < frames; ++frame) {
        for (int channel = 0; channel < channels; ++channel) {
            const std::size_t sampleIndex = description.interleaved
                ? std::size_t(frame) * std::size_t(channels) + std::size_t(channel)
                : std::size_t(channel) * std::size_t(frames) + std::size_t(frame);
            samples[std::size_t(frame) * std::size_t(channels) + std::size_t(channel)]
                = sampleAt(bytes + sampleIndex * std::size_t(sampleBytes), description.sampleFormat);
        }
    }
    return samples;
}

} // namespace tessaroy::audio
