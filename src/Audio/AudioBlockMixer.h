// The block arithmetic of the audio engine: turning a source buffer into stereo frames,
// and mixing 1024-frame stereo blocks of sources into one output block with volume, pan, mute,
// solo, master volume, soft limiting and levels. Stateless; any thread.
#pragma once

#include "Audio/AudioBufferWrapper.h"
#include "Audio/AudioLevels.h"
#include "Audio/AudioMixConfiguration.h"
#include "Audio/AudioProcessingError.h"

#include <QString>

#include <expected>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <vector>

namespace tessaroy::audio {

class AudioBlockMixer {
public:
    static constexpr double targetSampleRate = 48000.0;
    static constexpr int targetChannelCount = 2;
    static constexpr int blockFrameCount = 1024;
    static constexpr int blockSampleCount = blockFrameCount * targetChannelCount;
    static constexpr float limiterKnee = 0.95f;

    struct MixedBlock {
        std::vector<float> samples; // blockSampleCount values, interleaved stereo
        AudioLevels levels;
    };

    // The buffer's audio as interleaved stereo at its own rate: decoded by its declared encoding and
    // layout, mono doubled onto both sides, channels past the second left out. None when the buffer
    // carries no data.
    static std::optional<std::vector<float>> stereoFrames(const AudioBufferWrapper& buffer);

    // Constant-power pan law: pan -1 gives (1, 0), 0 gives (0.7071, 0.7071), +1 gives (0, 1), times volume.
    static std::pair<float, float> panGains(float volume, float pan);

    static AudioLevels calculateAudioLevels(std::span<const float> samples);

    // A knee at 0.95 with a 10:1 slope above it.
    static void applySoftLimiting(std::span<float> samples);

    // `sourceBlocks` holds blockSampleCount values per source. Sources without settings, muted, or
    // silenced by another source's solo are left out. The levels are the loudest source's after its
    // volume and pan. A source in `alreadyMixed` carries its volume and pan already (another
    // source's results): it is added as it is, its mute and solo still counting. processingFailed
    // when there is no source at all.
    static std::expected<MixedBlock, AudioProcessingError> mixAudioSources(
        const std::map<QString, std::span<const float>>& sourceBlocks,
        const AudioMixConfiguration& configuration, const std::set<QString>& alreadyMixed = {});
};

} // namespace tessaroy::audio
