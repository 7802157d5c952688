// The mix settings: per-source volume, pan, mute and solo, and a master volume. A plain value;
// the engine keeps its copy on its own executor.
#pragma once

#include <QString>

#include <map>

namespace tessaroy::audio {

struct AudioMixConfiguration {
    struct AudioSourceConfig {
        float volume; // linear gain
        float pan; // -1 full left, 0 centre, +1 full right
        bool muted;
        bool soloEnabled;

        // What a source opened without settings gets.
        static AudioSourceConfig neutral() { return {1.0f, 0.0f, false, false}; }

        friend bool operator==(const AudioSourceConfig&, const AudioSourceConfig&) = default;
    };

    // No sources, unity master volume, 48 kHz stereo.
    static AudioMixConfiguration defaultConfiguration() { return {{}, 1.0f, 48000.0, 2}; }

    bool anySoloEnabled() const
    {
        for (const auto& [id, config] : sources) {
            if (config.soloEnabled)
                return true;
        }
        return false;
    }

    std::map<QString, AudioSourceConfig> sources;
    float masterVolume = 1.0f; // linear, after the sources are summed
    // Carried with the settings; the engine always mixes at its own fixed rate and channel count.
    double targetSampleRate = 48000.0;
    int targetChannelCount = 2;

    friend bool operator==(const AudioMixConfiguration&, const AudioMixConfiguration&) = default;
};

} // namespace tessaroy::audio
