/*
 * Mixes a block in a fixed order: each audible source is gained and added into a silent block by
 * accumulate, which measures it in the same pass, then the sum takes the master volume and goes
 * through the soft limiter. The returned levels are therefore those of the sources before master
 * volume and limiting, not of the output. The vector loops handle four floats, two stereo frames,
 * at a time and leave the remainder to scalar code that must follow the same formula.
 */
#include "Audio/AudioBlockMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace tessaroy::audio {

namespace {

// channelCount must be at least 1, since it divides. Stereo passes through untouched; in other
// layouts an incomplete last frame is dropped, so 7 samples of 3 channels give 2 stereo frames.
std::vector<float> toStereo(std::vector<float> samples, int channelCount)
{
    if (channelCount == 2)
        return samples;
    const std::size_t frames = samples.size() / std::size_t(channelCount);
    std::vector<float> stereo(frames * 2);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const float* in = samples.data() + frame * std::size_t(channelCount);
        stereo[2 * frame] = in[0];
        stereo[2 * frame + 1] = channelCount == 1 ? in[0] : in[1];
    }
    return stereo;
}

// Four floats in one register; GCC's vector extension keeps the loop below vectorised without
// letting the compiler reassociate float sums everywhere.
using Float4 = float __attribute__((vector_size(16)));

// Copies with memcpy because a span's data need not sit on the 16-byte boundary that reading
// through a Float4 pointer would require.
Float4 load4(const float* source)
{
    Float4 value;
    std::memcpy(&value, source, sizeof(value));
    return value;
}

// Adds the gained source into the block and returns the gained source's levels.
AudioLevels accumulate(std::span<const float> source, std::span<float> block, float leftGain, float rightGain)
{
    // The shorter span sets the length, rounded down to whole left and right pairs; a short source
    // leaves the rest of the block as it was. With 7 samples, 6 are used: four in the vector loop,
    // two in the pair loop.
    const std::size_t count = std::min(source.size(), block.size()) & ~std::size_t(1);
    if (count == 0)
        return {};
    const Float4 gains = {leftGain, rightGain, leftGain, rightGain};
    Float4 sumsOfSquares = {};
    Float4 peaks = {};
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const Float4 value = load4(source.data() + i) * gains;
        const Float4 sum = load4(block.data() + i) + value;
        std::memcpy(block.data() + i, &sum, sizeof(sum));
        sumsOfSquares += value * value;
        const Float4 magnitude = value < 0 ? -value : value;
        // The comparison selects per lane, so peaks holds four separate maxima that are joined
        // after the loop.
        peaks = magnitude > peaks ? magnitude : peaks;
    }
    float sumOfSquares = sumsOfSquares[0] + sumsOfSquares[1] + sumsOfSquares[2] + sumsOfSquares[3];
    float peak = std::max(std::max(peaks[0], peaks[1]), std::max(peaks[2], peaks[3]));
    for (; i < count; i += 2) {
        const float left = source[i] * leftGain;
        const float right = source[i + 1] * rightGain;
        block[i] += left;
        block[i + 1] += right;
        sumOfSquares += left * left + right * right;
        peak = std::max(peak, std::max(std::fabs(left), std::fabs(right)));
    }
    return {std::sqrt(sumOfSquares / float(count)), peak};
}

} // namespace

std::optional<std::vector<float>> AudioBlockMixer::stereoFrames(const AudioBufferWrapper& buffer)
{
    if (!buffer.sampleBuffer.hasData())
        return std::nullopt;
    return toStereo(buffer.sampleBuffer.interleavedFloats(), buffer.channelCount);
}

std::pair<float, float> AudioBlockMixer::panGains(float volume, float pan)
{
    // Maps pan from -1..1 to an angle of 0..pi/2, where the squares of cosine and sine add up to
    // 1. Volume 0.5 at centre gives about 0.354 per side.
    const float angle = (pan + 1.0f) * std::numbers::pi_v<float> / 4.0f;
    return {std::cos(angle) * volume, std::sin(angle) * volume};
}

AudioLevels AudioBlockMixer::calculateAudioLevels(std::span<const float> samples)
{
    if (samples.empty())
        return {};
    float sumOfSquares = 0.0f;
    float peak = 0.0f;
    for (float value : samples) {
        sumOfSquares += value * value;
        peak = std::max(peak, std::fabs(value));
    }
    return {std::sqrt(sumOfSquares / float(samples.size())), peak};
}

void AudioBlockMixer::applySoftLimiting(std::span<float> samples)
{
    // Only the part above the knee is divided by ten, so the curve has no jump there: 1.2 becomes
    // 0.975 and 1.45 becomes 1.0.
    auto limit = [](float value) {
        const float magnitude = std::fabs(value);
        return magnitude > limiterKnee ? std::copysign(limiterKnee + (magnitude - limiterKnee) / 10.0f, value)
                                       : value;
    };
    std::size_t i = 0;
    for (; i + 4 <= samples.size(); i += 4) {
        const Float4 value = load4(samples.data() + i);
        const Float4 magnitude = value < 0 ? -value : value;
        // Computed for all four lanes, those below the knee included; the next line keeps it only
        // where the magnitude is above.
        const Float4 compressed = limiterKnee + (magnitude - limiterKnee) / 10.0f;
        const Float4 limited = magnitude > limiterKnee ? (value < 0 ? -compressed : compressed) : value;
        std::memcpy(samples.data() + i, &limited, sizeof(limited));
    }
    for (; i < samples.size(); ++i)
        samples[i] = limit(samples[i]);
}

std::expected<AudioBlockMixer::MixedBlock, AudioProcessingError> AudioBlockMixer::mixAudioSources(
    const std::map<QString, std::span<const float>>& sourceBlocks, const AudioMixConfiguration& configuration,
    const std::set<QString>& alreadyMixed)
{
    // Only an empty map is an error; when every source is skipped, the result is a silent block
    // with zero levels.
    if (sourceBlocks.empty())
        return std::unexpected(AudioProcessingError::processingFailed("No sources to mix"));
    MixedBlock mixed {std::vector<float>(blockSampleCount, 0.0f), {}};
    const bool soloActive = configuration.anySoloEnabled();
    for (const auto& [sourceID, samples] : sourceBlocks) {
        const auto settings = configuration.sources.find(sourceID);
        if (settings == configuration.sources.end() || settings->second.muted)
            continue;
        if (soloActive && !settings->second.soloEnabled)
            continue;
        const auto [leftGain, rightGain] = alreadyMixed.contains(sourceID)
            ? std::pair {1.0f, 1.0f}
            : panGains(settings->second.volume, settings->second.pan);
        const AudioLevels levels = accumulate(samples, mixed.samples, leftGain, rightGain);
        // RMS and peak are maximised separately, so they can come from different sources.
        mixed.levels.rms = std::max(mixed.levels.rms, levels.rms);
        mixed.levels.peak = std::max(mixed.levels.peak, levels.peak);
    }
    // Has to come before the limiter, which would otherwise act on a level other than the one sent
    // out.
    for (float& value : mixed.samples)
        value *= configuration.masterVolume;
    applySoftLimiting(mixed.samples);
    return mixed;
}

} // namespace tessaroy::audio
