// The speech and loudness state of one source, as the audio analyzer last measured it. Until a block
// of the source's sound has been measured the source has no audio: its loudness and speech are no
// measurement, and it reads "no audio" rather than a silent 0. A plain value; any thread.
#pragma once

#include "Platform/Json/RawValue.h"
#include "Platform/Time/WallClock.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>

namespace tessaroy::director {

struct AudioState {
    enum class SpeechActivity { none, speaking, paused, ended };

    QString sourceID {};
    SpeechActivity speechActivity = SpeechActivity::none;
    float voiceConfidence = 0;
    // 0 at -60 dBFS or quieter, 1 at 0 dBFS or louder, linear in decibels between.
    float loudness = 0;
    std::optional<QDateTime> speechStartTime {};
    double speechDuration = 0;
    QDateTime lastUpdateTime {};
    // A block of the source's sound has been measured.
    bool hasAudio = false;

    // The loudness, none while the source has no audio.
    std::optional<float> measuredLoudness() const { return hasAudio ? std::optional(loudness) : std::nullopt; }
    // Speaking with a voice confidence above one half.
    bool isAudioActive() const;
    // Seconds since the current run of speech began; 0 unless speaking with a known start.
    double currentSpeechDuration(const platform::WallClock& clock) const;
};

constexpr std::array<platform::RawValue<AudioState::SpeechActivity>, 4> rawValueTable(AudioState::SpeechActivity)
{
    using Activity = AudioState::SpeechActivity;
    return {{{Activity::none, "none"}, {Activity::speaking, "speaking"}, {Activity::paused, "paused"},
        {Activity::ended, "ended"}}};
}

} // namespace tessaroy::director
