/*
 * Holds the parts of the interface that need no engine: lookups by source id that read only
 * `state`, and a default for still crops. The lookups return copies, so a result does not follow
 * later changes of the state.
 */
#include "Director/AIEngineerViewModel.h"

#include <algorithm>

namespace tessaroy::director {

// Out of line, so the interface's type information lives in this library.
AIEngineerViewModel::~AIEngineerViewModel() = default;

// The default for an implementation without still follow: the whole picture is shown.
std::optional<QRectF> AIEngineerViewModel::stillCropRect(const QString&) const
{
    return std::nullopt;
}

std::optional<CameraConfig> AIEngineerViewModel::cameraConfig(const QString& sourceID) const
{
    const auto& configs = state.cameraConfigs.get();
    // The first match wins if an id is listed twice.
    const auto found = std::ranges::find(configs, sourceID, &CameraConfig::sourceID);
    if (found == configs.end())
        return std::nullopt;
    return *found;
}

bool AIEngineerViewModel::isCurrentProgram(const QString& sourceID) const
{
    // With no source on program the optional is empty and equals no id, not even an empty one.
    return state.currentProgramSource.get() == sourceID;
}

std::optional<ShotScore> AIEngineerViewModel::shotScore(const QString& sourceID) const
{
    const auto& scores = state.shotScores.get();
    const auto found = std::ranges::find(scores, sourceID, &ShotScore::sourceID);
    if (found == scores.end())
        return std::nullopt;
    return *found;
}

// Keeps the order of the state's list; a source without subjects gives an empty list.
QList<Subject> AIEngineerViewModel::subjects(const QString& sourceID) const
{
    QList<Subject> found;
    for (const Subject& subject : state.subjects.get()) {
        if (subject.sourceID == sourceID)
            found.append(subject);
    }
    return found;
}

} // namespace tessaroy::director
