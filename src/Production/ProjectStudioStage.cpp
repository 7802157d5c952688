/*
 * Swaps one project's studio set for another on the production's stage and reads it back for
 * saving. stage() first notes which project it holds and clears stage cameras from the buses, then
 * resets the stage or builds the saved set, feeds its walls and puts its cameras back on the
 * buses. Objects the stage could not show wait in notShown_, which record() adds to the set again.
 * holds() makes a repeated stage() of the same project do nothing.
 */
#include "Production/ProjectStudioStage.h"

#include "Production/PreviewProgramManager.h"
#include "Production/UnifiedProductionManager.h"
#include "Project/ProjectState.h"

#include <algorithm>

namespace tessaroy::production {

namespace {

// Empty for any other kind of source, and for a virtual camera source that has no camera.
std::optional<QUuid> stageCameraOn(const ContentSource& source)
{
    const auto* camera = source.asVirtualCamera();
    return camera && camera->camera ? std::optional(camera->camera->id) : std::nullopt;
}

} // namespace

ProjectStudioStage::ProjectStudioStage(UnifiedProductionManager& production)
    : production_(production)
{
    // Walls may still be built after stage() has returned, so each change of this value connects
    // the feeds again.
    subscriptions_ += production_.studioManager().objectsStillToBuild.didChange.connect(
        [this](const auto&) { reconnectWallFeeds(); });
}

bool ProjectStudioStage::holds(const std::shared_ptr<project::ProjectState>& document) const
{
    if (!hasStaged_)
        return false;
    // An expired staged_ locks to null just as no project does, so stagedNone_ tells a stage left
    // for no project from one whose project has gone.
    return document ? staged_.lock() == document : stagedNone_;
}

std::optional<project::ProjectError> ProjectStudioStage::stage(
    const std::shared_ptr<project::ProjectState>& document)
{
    if (holds(document))
        return std::nullopt;
    // Noted before the set is read: a project with an unreadable set counts as staged too, so its
    // error is returned once and the next call for it ends at the check above.
    hasStaged_ = true;
    stagedNone_ = !document;
    staged_ = document;
    holdsSavedSet_ = false;
    notShown_.clear();
    takeCamerasOffTheBuses();

    studio::VirtualStudioManager& stage = production_.studioManager();
    const nlohmann::json stored = document ? document->production->studio : nlohmann::json();
    if (stored.is_null()) {
        stage.resetStage();
        return std::nullopt;
    }
    auto set = studio::StudioSet::fromJson(stored);
    if (!set) {
        stage.resetStage();
        return project::ProjectError {project::ProjectError::Kind::entriesUnreadable,
            QStringLiteral("the studio set (%1)").arg(set.error().description())};
    }
    holdsSavedSet_ = true;
    // Runs before buildSet, which thus gets the corrected values; the names it returns go into the
    // message below.
    const QStringList outOfBounds = set->bringWithinBounds();
    notShown_ = stage.buildSet(*set);
    reconnectWallFeeds();
    // Has to follow buildSet, since the cameras are looked up by id among the stage's
    // virtualCameras.
    putCamerasOnTheBuses(*set);
    QStringList parts;
    if (!outOfBounds.isEmpty())
        parts.append(QStringLiteral("studio objects placed, scaled or with a lens beyond the stage's bounds "
                                    "(brought within them): ")
            + outOfBounds.join(QStringLiteral(", ")));
    if (!notShown_.isEmpty()) {
        QStringList names;
        for (const studio::StudioSet::Object& object : notShown_)
            names.append(object.name);
        parts.append(QStringLiteral("studio objects this version's catalogs do not have (kept, not shown): ")
            + names.join(QStringLiteral(", ")));
    }
    if (parts.isEmpty())
        return std::nullopt;
    return project::ProjectError {
        project::ProjectError::Kind::partlyUnavailable, parts.join(QStringLiteral("; "))};
}

void ProjectStudioStage::takeCamerasOffTheBuses()
{
    PreviewProgramManager& switcher = production_.previewProgramManager();
    if (stageCameraOn(switcher.programSource))
        switcher.loadToProgram(ContentSource::none());
    // With studio mode off a preview load goes to program; preview is empty then anyway.
    if (stageCameraOn(switcher.previewSource) && switcher.studioModeEnabled.get())
        switcher.loadToPreview(ContentSource::none());
}

void ProjectStudioStage::putCamerasOnTheBuses(const studio::StudioSet& set)
{
    PreviewProgramManager& switcher = production_.previewProgramManager();
    const auto& cameras = production_.studioManager().virtualCameras.get();
    // An id with no camera on the stage gives null, and that bus then keeps the source it has.
    const auto cameraWith = [&](const QUuid& id) {
        const auto found = std::ranges::find(cameras, id, [](const auto& camera) { return camera->id; });
        return found == cameras.end() ? nullptr : *found;
    };
    if (set.programCameraID)
        if (const auto camera = cameraWith(*set.programCameraID))
            switcher.loadToProgram(ContentSource::virtualCamera(camera));
    if (set.previewCameraID && switcher.studioModeEnabled.get())
        if (const auto camera = cameraWith(*set.previewCameraID))
            switcher.loadToPreview(ContentSource::virtualCamera(camera));
}

nlohmann::json ProjectStudioStage::record()
{
    studio::StudioSet set = production_.studioManager().stageSet();
    // Without this, a save would drop the entries that buildSet handed back as not shown.
    set.objects += notShown_;
    // Only a camera of this stage: one deleted while on air is no bus camera of the set.
    const auto onStage = [&](const ContentSource& source) -> std::optional<QUuid> {
        const auto id = stageCameraOn(source);
        const bool listed
            = id && std::ranges::any_of(set.cameras, [&](const auto& camera) { return camera.id == *id; });
        return listed ? id : std::nullopt;
    };
    PreviewProgramManager& switcher = production_.previewProgramManager();
    set.previewCameraID = onStage(switcher.previewSource);
    set.programCameraID = onStage(switcher.programSource);
    return set.toJson();
}

void ProjectStudioStage::reconnectWallFeeds()
{
    production_.studioManager().reconnectWallFeeds(production_.cameraFeedManager().activeFeeds.get());
}

} // namespace tessaroy::production
