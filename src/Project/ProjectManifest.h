// The identity record of a project, stored as "manifest.json": schema version, identifier,
// title, creation and change times, the creating application's version and the media policy.
// A plain value; the open document keeps it on the main thread and storage works on copies.
#pragma once

#include "Platform/Json/JsonCodec.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <array>

namespace tessaroy::project {

struct ProjectManifest {
    // Whether imported media files are copied into the bundle or linked where they lie.
    enum class MediaPolicy { copy, link };

    static constexpr qint64 currentSchemaVersion = 1;

    // Empty; used when reading a stored manifest.
    ProjectManifest() = default;
    // A new project's manifest: fresh identifier, both times now, this application's version.
    explicit ProjectManifest(QString title, MediaPolicy mediaPolicy = MediaPolicy::copy);

    qint64 schemaVersion() const { return m_schemaVersion; }
    const QString& appVersion() const { return m_appVersion; }

    // Stamps updatedAt with the current time; nothing else changes.
    void markUpdated();
    // A copy at the current schema version, stamped now; the file changes at the next save.
    ProjectManifest migratedToCurrentSchema() const;

    QUuid projectId;
    QString title;
    QDateTime createdAt;
    QDateTime updatedAt;
    MediaPolicy mediaPolicy = MediaPolicy::copy;

    bool operator==(const ProjectManifest&) const = default;

    static constexpr auto jsonFields()
    {
        using platform::jsonField;
        return std::tuple {jsonField("schemaVersion", &ProjectManifest::m_schemaVersion),
            jsonField("projectId", &ProjectManifest::projectId), jsonField("title", &ProjectManifest::title),
            jsonField("createdAt", &ProjectManifest::createdAt),
            jsonField("updatedAt", &ProjectManifest::updatedAt),
            jsonField("appVersion", &ProjectManifest::m_appVersion),
            jsonField("mediaPolicy", &ProjectManifest::mediaPolicy)};
    }

private:
    // Set when made or read, never changed afterwards.
    qint64 m_schemaVersion = currentSchemaVersion;
    QString m_appVersion;
};

constexpr std::array<platform::RawValue<ProjectManifest::MediaPolicy>, 2> rawValueTable(
    ProjectManifest::MediaPolicy)
{
    return {{{ProjectManifest::MediaPolicy::copy, "copy"}, {ProjectManifest::MediaPolicy::link, "link"}}};
}

// The policy as the new-project form offers it.
QString displayName(ProjectManifest::MediaPolicy policy);

} // namespace tessaroy::project
