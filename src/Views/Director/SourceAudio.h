// What the director hears of a source: its audio state when the source's sound was measured, and
// nothing for a source without sound, which the views show as "No audio" rather than as a level or
// an audio score of 0 that looks measured. The one place the director's views ask. Free functions;
// main thread.
#pragma once

#include "Director/AIEngineerState.h"

#include <QString>

#include <optional>

namespace tessaroy::views {

std::optional<director::AudioState> heardAudio(
    const director::AIEngineerState& state, const QString& sourceID);
QString noAudioText();

} // namespace tessaroy::views
