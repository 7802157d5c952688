/*
 * Looks up a source's audio state by its id and supplies the text to show when there is none.
 */
#include "Views/Director/SourceAudio.h"

#include <QCoreApplication>

namespace tessaroy::views {

std::optional<director::AudioState> heardAudio(
    const director::AIEngineerState& state, const QString& sourceID)
{
    const auto& states = state.audioStates.get();
    const auto found = states.constFind(sourceID);
    // The state is copied into the result, so the caller's value stays as it was if the map
    // changes later.
    return found == states.cend() ? std::nullopt : std::optional(*found);
}

QString noAudioText()
{
    return QCoreApplication::translate("SourceAudio", "No audio");
}

} // namespace tessaroy::views
