/*
 * Builds sample buffers and turns their bytes into interleaved floats. Both factories that take a
 * layout together with data end in `withoutData`, so the layout check sits in one place;
 * `withoutDescription` bypasses it, and its bytes are read with the default layout. Reading
 * derives the frame count from the byte size, then decodes in one pass or plane by plane.
 */
#include "Audio/AudioSampleBuffer.h"

#include <cstdint>
#include <cstring>

namespace tessaroy::audio {

namespace {

// `count` consecutive samples into floats `outStride` apart.
template<class Sample>
void decode(const char* bytes, std::size_t count, float scale, float* out, std::size_t outStride)
{
    for (std::size_t i = 0; i < count; ++i) {
        Sample value;
        // Copied out because the bytes need not be aligned for Sample, and reading them through a
        // cast pointer would be undefined behaviour.
        std::memcpy(&value, bytes + i * sizeof(Sample), sizeof(Sample));
        out[i * outStride] = float(value) * scale;
    }
}

void decodeSamples(
    AudioSampleFormat format, const char* bytes, std::size_t count, float* out, std::size_t outStride)
{
    switch (format) {
    case AudioSampleFormat::float32:
        return decode<float>(bytes, count, 1.0f, out, outStride);
    case AudioSampleFormat::int16:
        // The divisor is the magnitude of the lowest value, so -32768 becomes exactly -1.0 and
        // 32767 stays just below 1.0.
        return decode<std::int16_t>(bytes, count, 1.0f / 32768.0f, out, outStride);
    case AudioSampleFormat::int32:
        return decode<std::int32_t>(bytes, count, 1.0f / 2147483648.0f, out, outStride);
    }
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
    // Set even for an empty array, which keeps an empty block distinct from a block without data.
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
    // Integer division drops the partial frame: 20 bytes in the default 8-byte frame give 2
    // frames, and the last 4 bytes are ignored.
    return int(data_.size() / effectiveDescription().bytesPerFrame());
}

std::vector<float> AudioSampleBuffer::interleavedFloats() const
{
    const AudioStreamDescription description = effectiveDescription();
    const auto frames = std::size_t(frameCount());
    const auto channels = std::size_t(description.channelCount);
    std::vector<float> samples(frames * channels);
    if (description.interleaved) {
        decodeSamples(description.sampleFormat, data_.constData(), samples.size(), samples.data(), 1);
        return samples;
    }
    // Planar int16 stereo in 12 bytes has 3 frames and 6-byte planes, so channel 1 is read from
    // byte 6 and written to samples 1, 3 and 5.
    const std::size_t planeBytes = frames * std::size_t(bytesPerSample(description.sampleFormat));
    for (std::size_t channel = 0; channel < channels; ++channel)
        decodeSamples(description.sampleFormat, data_.constData() + channel * planeBytes, frames,
            samples.data() + channel, channels);
    return samples;
}

} // namespace tessaroy::audio
