// The sample encodings an audio buffer may declare. A plain value; any thread.
#pragma once

namespace tessaroy::audio {

enum class AudioSampleFormat { float32, int16, int32 };

constexpr int bytesPerSample(AudioSampleFormat format)
{
    return format == AudioSampleFormat::int16 ? 2 : 4;
}

} // namespace tessaroy::audio
