// A block of audio samples with its layout and presentation time, the unit that audio sources,
// the microphone and the engine hand to each other. An immutable value whose bytes are shared
// between copies, so it crosses threads freely.
//
// A buffer may carry no layout (read as 32-bit float, interleaved, 2 channels, 48000 Hz) and may
// carry no data at all (a source with nothing to give for this block).
#pragma once

#include "Audio/AudioProcessingError.h"
#include "Audio/AudioStreamDescription.h"
#include "Platform/Time/MediaTime.h"

#include <QByteArray>

#include <expected>
#include <optional>
#include <span>
#include <vector>

namespace tessaroy::audio {

class AudioSampleBuffer {
public:
    // A planar buffer holds its channels one after another, each of frameCount() samples.
    // formatConversionFailed when the layout has no channel or an unusable rate.
    static std::expected<AudioSampleBuffer, AudioProcessingError> make(
        const AudioStreamDescription& description, QByteArray data, platform::MediaTime presentationTime);
    static std::expected<AudioSampleBuffer, AudioProcessingError> fromInterleavedFloats(
        std::span<const float> samples, double sampleRate, int channelCount,
        platform::MediaTime presentationTime);
    // Data without a layout.
    static AudioSampleBuffer withoutDescription(QByteArray data, platform::MediaTime presentationTime);
    // A layout without data.
    static std::expected<AudioSampleBuffer, AudioProcessingError> withoutData(
        const AudioStreamDescription& description, platform::MediaTime presentationTime);

    const std::optional<AudioStreamDescription>& formatDescription() const { return description_; }
    // The declared layout, or the one a buffer without a layout is read as.
    AudioStreamDescription effectiveDescription() const
    {
        return description_.value_or(AudioStreamDescription {});
    }
    bool hasData() const { return hasData_; }
    const QByteArray& data() const { return data_; }
    // Whole frames only: a trailing partial frame is not counted.
    int frameCount() const;
    const platform::MediaTime& presentationTime() const { return presentationTime_; }

    // The samples as 32-bit floats in [-1, 1] full scale, interleaved by frame, converted from the
    // declared encoding and layout (int16 by 1/32768, int32 by 1/2147483648).
    std::vector<float> interleavedFloats() const;

private:
    AudioSampleBuffer() = default;

    std::optional<AudioStreamDescription> description_;
    QByteArray data_;
    bool hasData_ = false;
    platform::MediaTime presentationTime_;
};

} // namespace tessaroy::audio
