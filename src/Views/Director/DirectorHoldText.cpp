/*
 * Runs a chain of checks from the most basic obstacle to the most specific, and the first that
 * applies gives the text. Their order matters: with no enabled camera and no people, the operator
 * reads about the camera, not the people.
 */
#include "Views/Director/DirectorHoldText.h"

#include <QCoreApplication>

#include <algorithm>

namespace tessaroy::views {

std::optional<QString> directorHoldText(const director::AIEngineerState& state)
{
    if (!state.isEnabled.get())
        return std::nullopt;
    // A copy, so dropping the disabled cameras leaves the published list untouched.
    QList<director::CameraConfig> cameras = state.cameraConfigs;
    cameras.removeIf([](const director::CameraConfig& camera) { return !camera.isEnabled; });
    if (cameras.isEmpty())
        return QCoreApplication::translate("DirectorHoldText", "No camera: nothing to switch to");
    if (cameras.size() == 1) {
        // From a clip or from nothing the director still cuts to its one camera.
        if (state.currentProgramSource.get() == cameras.first().sourceID)
            return QCoreApplication::translate("DirectorHoldText", "One camera: nothing to switch to");
        return QCoreApplication::translate("DirectorHoldText", "One camera: switches only to %1")
            .arg(cameras.first().name);
    }
    // The same list the subject list shows, so the two never disagree.
    const QList<director::Subject>& subjects = state.subjects;
    if (subjects.isEmpty())
        return QCoreApplication::translate("DirectorHoldText", "No people seen");
    const auto seesSomeone = [&](const QString& sourceID) {
        return std::ranges::any_of(
            subjects, [&](const auto& subject) { return subject.sourceID == sourceID; });
    };
    // Subjects exist here, but they may all belong to a source that is not an enabled camera, such
    // as a clip.
    if (std::ranges::none_of(cameras, [&](const auto& camera) { return seesSomeone(camera.sourceID); }))
        return QCoreApplication::translate(
            "DirectorHoldText", "No people on the cameras, only on other sources");
    const bool follows = state.settings->autoZoomEnabled;
    // One PTZ camera without a person is enough, even while another camera sees someone.
    if (follows && std::ranges::any_of(cameras, [&](const auto& camera) {
            return camera.isPTZ && !seesSomeone(camera.sourceID);
        }))
        return QCoreApplication::translate("DirectorHoldText", "Follow needs a person in view");
    return std::nullopt;
}

} // namespace tessaroy::views
