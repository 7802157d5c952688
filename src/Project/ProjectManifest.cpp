/*
 * Fills in the parts of the identity record that depend on the moment or the running program:
 * identifier, UTC times and application version. The constructor takes them once; later only the
 * change time moves, and a migration works on a copy, leaving the original manifest as it was.
 */
#include "Project/ProjectManifest.h"

#include <QCoreApplication>

namespace tessaroy::project {

namespace {

QString runningAppVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    // The stored version is therefore never empty, even when the application was given none.
    return version.isEmpty() ? QStringLiteral("1.0.0") : version;
}

} // namespace

// The two times come from separate clock reads, so they can differ slightly in a brand-new
// manifest.
ProjectManifest::ProjectManifest(QString title, MediaPolicy mediaPolicy)
    : projectId(QUuid::createUuid())
    , title(std::move(title))
    , createdAt(QDateTime::currentDateTimeUtc())
    , updatedAt(QDateTime::currentDateTimeUtc())
    , mediaPolicy(mediaPolicy)
    , m_appVersion(runningAppVersion())
{
}

void ProjectManifest::markUpdated()
{
    updatedAt = QDateTime::currentDateTimeUtc();
}

ProjectManifest ProjectManifest::migratedToCurrentSchema() const
{
    ProjectManifest migrated = *this;
    migrated.m_schemaVersion = currentSchemaVersion;
    migrated.markUpdated();
    return migrated;
}

QString displayName(ProjectManifest::MediaPolicy policy)
{
    switch (policy) {
    case ProjectManifest::MediaPolicy::copy:
        return QStringLiteral("Copy into Project");
    case ProjectManifest::MediaPolicy::link:
        return QStringLiteral("Link to External");
    }
    return {};
}

} // namespace tessaroy::project
