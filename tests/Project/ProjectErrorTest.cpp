/*
 * Pins the text that ProjectError::description() gives. Each table row pairs an error, made by a
 * factory or directly from a kind and a detail string, with the whole expected message, and one
 * loop compares the two.
 */
#include "Project/ProjectError.h"

#include <gtest/gtest.h>

namespace tessaroy::project {
namespace {

TEST(ProjectError, DescriptionsAreTheFixedTextAndTheDetail)
{
    using Kind = ProjectError::Kind;
    // Path details are cut to their last component, so "/p/Show.tsproj" reads "Show.tsproj", while
    // fileSystem returns its detail unchanged, slashes included.
    const std::pair<ProjectError, const char*> cases[] = {
        {ProjectError::projectAlreadyExists(QStringLiteral("/p/Show.tsproj")),
            "A project already exists at Show.tsproj"},
        {ProjectError::missingRequiredFile(QStringLiteral("manifest.json")),
            "Invalid project structure: Missing required file: manifest.json"},
        {{Kind::unsupportedSchemaVersion, QStringLiteral("3")}, "Unsupported project schema version: 3"},
        {{Kind::saveFailed, QStringLiteral("disk")}, "Failed to save project: disk"},
        {{Kind::loadFailed, QStringLiteral("disk")}, "Failed to load project: disk"},
        {ProjectError::noProjectURL(), "No project URL specified"},
        {{Kind::projectLocked, QStringLiteral("/p/Show.tsproj")},
            "The project is open in another window or application: Show.tsproj"},
        {{Kind::fileSystem, QStringLiteral("/p/x: Permission denied")}, "/p/x: Permission denied"},
    };
    for (const auto& [error, text] : cases)
        EXPECT_EQ(error.description(), QString::fromUtf8(text));
}

} // namespace
} // namespace tessaroy::project
