// The open project document: the manifest, timeline, routing, mixer, effects, media references and
// the production's layers, scenes and effect chains of one project, its unsaved-changes bookkeeping and the
// folder of its bundle. It does no file work itself; the project store reads and writes it. Shared
// (std::shared_ptr) between the current-project session and the storage operations that work on it; main
// thread only.
#pragma once

#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"
#include "Project/PendingEdits.h"
#include "Project/PreparedProduction.h"
#include "Project/ProductionRecords.h"
#include "Project/ProjectEffects.h"
#include "Project/ProjectManifest.h"
#include "Project/ProjectMediaReference.h"
#include "Project/ProjectMixer.h"
#include "Project/ProjectRouting.h"
#include "Project/ProjectTemplate.h"
#include "Project/ProjectTimeline.h"

#include <QDateTime>
#include <QList>
#include <QUrl>
#include <QUuid>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace tessaroy::project {

class ProjectState final : public platform::ObservableObject {
public:
    // A new document set up from `projectTemplate`, titled with the template's name.
    explicit ProjectState(ProjectTemplate projectTemplate);
    // A document holding records read from a bundle, unchanged.
    ProjectState(ProjectManifest manifest, ProjectTimeline timeline, ProjectRouting routing,
        ProjectMixer mixer, ProjectEffects effects, QList<ProjectMediaReference> mediaReferences,
        ProductionRecords production = {});
    ~ProjectState() override;

    platform::Published<ProjectManifest> manifest {this};
    platform::Published<ProjectTimeline> timeline {this};
    platform::Published<ProjectRouting> routing {this};
    platform::Published<ProjectMixer> mixer {this};
    platform::Published<ProjectEffects> effects {this};
    platform::Published<QList<ProjectMediaReference>> mediaReferences {this};
    // Written by the production's project bridge; empty for a new document.
    platform::Published<ProductionRecords> production {this};
    platform::Published<bool> hasUnsavedChanges {this, false};
    platform::Published<bool> isAutoSaveEnabled {this, true};
    platform::Published<std::optional<QDateTime>> lastSavedAt {this};
    platform::Published<bool> saveInProgress {this, false};
    // The production's edits still being encoded into `production`: they count as unsaved.
    PendingEdits pendingEdits;
    // What the production made of `production` as the bundle was read; taken once, by the first
    // production the document goes to.
    void setPreparedProduction(std::shared_ptr<PreparedProduction> prepared)
    {
        m_prepared = std::move(prepared);
    }
    std::shared_ptr<PreparedProduction> takePreparedProduction()
    {
        return std::exchange(m_prepared, nullptr);
    }

    // Unsaved, or with edits still being encoded that may make it so: what leaving must save first.
    bool mayHoldUnsavedEdits() const { return hasUnsavedChanges.get() || pendingEdits.any(); }

    // The bundle folder, as a file URL; absent until the document is bound to one.
    const std::optional<QUrl>& projectURL() const { return m_projectURL; }
    void setProjectURL(const QUrl& url);

    // The bundle's entries; absent while projectURL is.
    std::optional<QUrl> manifestURL() const;
    std::optional<QUrl> timelineURL() const;
    std::optional<QUrl> routingURL() const;
    std::optional<QUrl> mixerURL() const;
    std::optional<QUrl> effectsURL() const;
    std::optional<QUrl> mediaDirectoryURL() const;
    std::optional<QUrl> thumbnailsDirectoryURL() const;
    std::optional<QUrl> cacheDirectoryURL() const;
    std::optional<QUrl> versionsDirectoryURL() const;

    // Counts edits: every markUnsaved raises it. A save remembers the revision it wrote, so an
    // edit made while the save ran keeps the document unsaved.
    std::uint64_t revision() const { return m_revision; }

    void markUnsaved();
    void markSaved();
    // Marks saved only when no edit came after `writtenRevision`; lastSavedAt is set either way.
    void markSaved(std::uint64_t writtenRevision);

    void addMediaReference(ProjectMediaReference reference);
    // Changes the first reference with `id`; nothing at all happens when there is none.
    void updateMediaReference(const QUuid& id, const std::function<void(ProjectMediaReference&)>& update);
    // Removes every reference with `id`, and marks the document unsaved in any case.
    void removeMediaReference(const QUuid& id);

private:
    void applyTemplate(ProjectTemplate projectTemplate);
    std::optional<QUrl> entryURL(const char* name) const;

    std::optional<QUrl> m_projectURL;
    std::uint64_t m_revision = 0;
    std::shared_ptr<PreparedProduction> m_prepared;
};

} // namespace tessaroy::project
