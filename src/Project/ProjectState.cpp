/*
 * Keeps the open document's sections and tracks whether they still need saving. A section is
 * changed by copying its value, editing the copy and assigning it back whole, so a half-made edit
 * is never visible in the document. Edits to media references end in markUnsaved, which raises the
 * revision that markSaved later compares with the one a save wrote. A new document is filled by
 * applyTemplate, a stored one takes its records as they are, and the entry URLs are derived from
 * the one folder URL on each call.
 */
#include "Project/ProjectState.h"

#include "Platform/Runtime/ReleaseInBackground.h"

#include <QDir>

namespace tessaroy::project {

namespace {

// Both indexes count into `inputs`. The -1 defaults remain for the blank template, and
// applyTemplate returns before it would use them.
struct TemplateInputs {
    QList<InputSource> inputs;
    int previewIndex = -1;
    int programIndex = -1;
};

InputSource camera(const char* name)
{
    return InputSource(QString::fromUtf8(name), InputSource::SourceType::camera);
}

InputSource screen(const char* name)
{
    return InputSource(QString::fromUtf8(name), InputSource::SourceType::screenCapture);
}

// Inputs with the indexes of the preview and program ones.
TemplateInputs templateInputs(ProjectTemplate projectTemplate)
{
    using enum ProjectTemplate;
    switch (projectTemplate) {
    case blank:
        return {};
    case news:
        // The numbers are preview, then program: here 1 previews "Wide Shot" while 0 puts "Main
        // Camera" on program.
        return {{camera("Main Camera"), camera("Wide Shot")}, 1, 0};
    case talkShow:
        return {{camera("Host Camera"), camera("Guest Camera"), camera("Wide Shot")}, 2, 0};
    case podcast:
        return {{camera("Host Camera"), camera("Guest Camera")}, 1, 0};
    case gaming:
        // The camera must stay first, because applyTemplate gives the first input to the
        // picture-in-picture; the program index is therefore 1, the game capture. The webinar
        // entry follows the same order.
        return {{camera("Face Cam"), screen("Game Capture")}, 0, 1};
    case concert:
        return {{camera("Main Stage"), camera("Close-up"), camera("Audience"), camera("Side Angle")}, 1, 0};
    case productDemo:
        return {{camera("Main Camera"), camera("Overhead Shot"), screen("Screen Share")}, 1, 0};
    case webinar:
        return {{camera("Presenter Camera"), screen("Screen Share")}, 0, 1};
    case interview:
        return {{camera("Interviewer"), camera("Interviewee"), camera("Wide Shot")}, 2, 0};
    }
    return {};
}

QList<AudioBusConfig> templateBuses(ProjectTemplate projectTemplate)
{
    using enum ProjectTemplate;
    QStringList names;
    switch (projectTemplate) {
    case blank:
        return {};
    case news:
        names = {"Microphone", "Background Music"};
        break;
    case talkShow:
        names = {"Host Mic", "Guest Mic", "Music"};
        break;
    case podcast:
        names = {"Host 1", "Host 2", "Intro Music"};
        break;
    case gaming:
        names = {"Microphone", "Game Audio", "Alerts"};
        break;
    case concert:
        names = {"Performers", "Audience"};
        break;
    case productDemo:
        names = {"Presenter Mic"};
        break;
    case webinar:
        names = {"Presenter Mic", "System Audio"};
        break;
    case interview:
        names = {"Interviewer Mic", "Interviewee Mic"};
        break;
    }
    // Every template that gets this far has "Master" as its first bus; news, for example, yields
    // Master, Microphone, Background Music.
    QList<AudioBusConfig> buses {AudioBusConfig(QStringLiteral("Master"))};
    for (const QString& name : names)
        buses.append(AudioBusConfig(name));
    return buses;
}

} // namespace

ProjectState::ProjectState(ProjectTemplate projectTemplate)
    : manifest(this, ProjectManifest(QStringLiteral("New Project")))
{
    // Setting up the template does not call markUnsaved, so a new document starts at revision 0
    // with no unsaved changes.
    applyTemplate(projectTemplate);
}

// In the initialisers the moved names are the parameters, which hide the members of the same name.
// The document starts without a folder; setProjectURL has to bind it before the entry URLs give
// anything.
ProjectState::ProjectState(ProjectManifest manifest, ProjectTimeline timeline, ProjectRouting routing,
    ProjectMixer mixer, ProjectEffects effects, QList<ProjectMediaReference> mediaReferences,
    ProductionRecords production)
    : manifest(this, std::move(manifest))
    , timeline(this, std::move(timeline))
    , routing(this, std::move(routing))
    , mixer(this, std::move(mixer))
    , effects(this, std::move(effects))
    , mediaReferences(this, std::move(mediaReferences))
    , production(this, std::move(production))
{
}

ProjectState::~ProjectState()
{
    // The records of tens of thousands of layers take a main thread tenths of a second to free.
    platform::releaseInBackground(production.release());
    // Null once a production has taken it, so there is something to free here only when it was
    // left untaken.
    if (m_prepared)
        platform::releaseInBackground(std::move(m_prepared));
}

void ProjectState::applyTemplate(ProjectTemplate projectTemplate)
{
    ProjectManifest titled = manifest;
    titled.title = displayName(projectTemplate);
    manifest = std::move(titled);
    // A blank project gets only its title; its other sections keep their defaults.
    if (projectTemplate == ProjectTemplate::blank)
        return;

    const TemplateInputs inputs = templateInputs(projectTemplate);
    ProjectRouting newRouting = routing;
    // The identifiers for the picture-in-picture and the preview/program mapping are read from
    // this same list, so they name inputs the routing really holds.
    newRouting.inputSources = inputs.inputs;
    mixer = ProjectMixer {templateBuses(projectTemplate), {}, {}};

    const auto pipSource = [&]() -> std::optional<QString> {
        if (projectTemplate == ProjectTemplate::gaming)
            return QStringLiteral("Face Cam PiP");
        if (projectTemplate == ProjectTemplate::webinar)
            return QStringLiteral("Presenter PiP");
        return std::nullopt;
    }();
    if (pipSource) {
        // Both picture-in-picture templates show their first input, the camera.
        PiPConfig pip(*pipSource, inputs.inputs.first().id());
        // Position and size as x, y, width, height: the right and bottom edges both fall at 0.75 +
        // 0.2 = 0.95.
        pip.position = QRectF(0.75, 0.75, 0.2, 0.2);
        ProjectEffects newEffects = effects;
        newEffects.pipConfigs.append(pip);
        effects = std::move(newEffects);
    }

    // The indexes must lie inside the list. For concert, 1 previews "Close-up" and 0 puts "Main
    // Stage" on program.
    newRouting.previewProgramMapping.previewSourceId = inputs.inputs.at(inputs.previewIndex).id();
    newRouting.previewProgramMapping.programSourceId = inputs.inputs.at(inputs.programIndex).id();
    if (projectTemplate == ProjectTemplate::concert)
        newRouting.previewProgramMapping.transitionDuration = 0.5;
    routing = std::move(newRouting);
}

// Binds the document without marking it unsaved; no file is moved or created.
void ProjectState::setProjectURL(const QUrl& url)
{
    m_projectURL = url;
}

std::optional<QUrl> ProjectState::entryURL(const char* name) const
{
    if (!m_projectURL)
        return std::nullopt;
    // Only builds the path: "/work/Show.tsproj" and "media" give "/work/Show.tsproj/media",
    // whether or not it exists. The folder URL has to be a local file URL, since toLocalFile
    // returns an empty string for other schemes.
    return QUrl::fromLocalFile(QDir(m_projectURL->toLocalFile()).filePath(QString::fromUtf8(name)));
}

std::optional<QUrl> ProjectState::manifestURL() const
{
    return entryURL("manifest.json");
}
std::optional<QUrl> ProjectState::timelineURL() const
{
    return entryURL("timeline.json");
}
std::optional<QUrl> ProjectState::routingURL() const
{
    return entryURL("routing.json");
}
std::optional<QUrl> ProjectState::mixerURL() const
{
    return entryURL("mixer.json");
}
std::optional<QUrl> ProjectState::effectsURL() const
{
    return entryURL("effects.json");
}
std::optional<QUrl> ProjectState::mediaDirectoryURL() const
{
    return entryURL("media");
}
std::optional<QUrl> ProjectState::thumbnailsDirectoryURL() const
{
    return entryURL("thumbnails");
}
std::optional<QUrl> ProjectState::cacheDirectoryURL() const
{
    return entryURL("cache");
}
std::optional<QUrl> ProjectState::versionsDirectoryURL() const
{
    return entryURL(".versions");
}

void ProjectState::markUnsaved()
{
    // Raised even when the document is already unsaved, because a save under way recognises later
    // edits by this number alone.
    ++m_revision;
    hasUnsavedChanges = true;
    ProjectManifest stamped = manifest;
    stamped.markUpdated();
    manifest = std::move(stamped);
}

void ProjectState::markSaved()
{
    // Passes the current revision, so the comparison holds and the flag is cleared whatever was
    // edited before.
    markSaved(m_revision);
}

void ProjectState::markSaved(std::uint64_t writtenRevision)
{
    // If a save wrote revision 7 and an edit has since made it 8, the flag stays set and the next
    // save picks that edit up.
    if (writtenRevision == m_revision)
        hasUnsavedChanges = false;
    lastSavedAt = QDateTime::currentDateTimeUtc();
}

// Does not look for an existing reference with the same identifier; of two such entries,
// updateMediaReference changes the first and removeMediaReference drops both.
void ProjectState::addMediaReference(ProjectMediaReference reference)
{
    QList<ProjectMediaReference> references = mediaReferences;
    references.append(std::move(reference));
    mediaReferences = std::move(references);
    markUnsaved();
}

void ProjectState::updateMediaReference(
    const QUuid& id, const std::function<void(ProjectMediaReference&)>& update)
{
    QList<ProjectMediaReference> references = mediaReferences;
    const auto found = std::find_if(
        references.begin(), references.end(), [&](const ProjectMediaReference& r) { return r.id() == id; });
    if (found == references.end())
        return;
    // The callback works on the copy. Were it to change mediaReferences itself, the assignment
    // below would overwrite that change; if it throws, the document stays as it was.
    update(*found);
    mediaReferences = std::move(references);
    markUnsaved();
}

// Drops the list entries only; the media file itself is not touched.
void ProjectState::removeMediaReference(const QUuid& id)
{
    QList<ProjectMediaReference> references = mediaReferences;
    references.removeIf([&](const ProjectMediaReference& r) { return r.id() == id; });
    mediaReferences = std::move(references);
    markUnsaved();
}

} // namespace tessaroy::project
