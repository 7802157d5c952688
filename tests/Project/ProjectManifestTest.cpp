/*
 * Checks what a new ProjectManifest encodes, what markUpdated() touches, and the raw and display
 * names of the media policies. The first test changes the application version, which is global to
 * the process, and puts it back at the end.
 */
#include "Project/ProjectManifest.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace tessaroy::project {
namespace {

TEST(ProjectManifest, NewManifestHasSevenKeysAndTheRunningVersion)
{
    struct Case {
        QString applicationVersion;
        const char* expected;
    };
    const QString saved = QCoreApplication::applicationVersion();
    // An empty application version has to fall back to "1.0.0".
    for (const Case& c : {Case {QStringLiteral("4.2.0"), "4.2.0"}, Case {QString(), "1.0.0"}}) {
        QCoreApplication::setApplicationVersion(c.applicationVersion);
        const ProjectManifest manifest(QStringLiteral("New Project"));
        const nlohmann::json encoded = platform::toJson(manifest);
        EXPECT_EQ(encoded.size(), 7);
        EXPECT_EQ(encoded.at("schemaVersion"), 1);
        EXPECT_EQ(encoded.at("mediaPolicy"), "copy");
        EXPECT_EQ(encoded.at("appVersion"), c.expected);
        EXPECT_GE(encoded.at("updatedAt").get<double>(), encoded.at("createdAt").get<double>());
    }
    QCoreApplication::setApplicationVersion(saved);
}

TEST(ProjectManifest, MarkUpdatedChangesOnlyUpdatedAt)
{
    ProjectManifest manifest(QStringLiteral("Show"), ProjectManifest::MediaPolicy::link);
    // Moving the date back a day makes the update visible even if the clock has not advanced since
    // construction.
    manifest.updatedAt = manifest.createdAt.addDays(-1);
    ProjectManifest expected = manifest;
    manifest.markUpdated();
    EXPECT_GE(manifest.updatedAt, expected.createdAt);
    // Taking over the new date leaves the final comparison to cover the other fields.
    expected.updatedAt = manifest.updatedAt;
    EXPECT_EQ(manifest, expected);
}

TEST(ProjectManifest, MediaPoliciesAndTheirNames)
{
    using Policy = ProjectManifest::MediaPolicy;
    EXPECT_EQ(platform::allCases<Policy>(), (std::array {Policy::copy, Policy::link}));
    EXPECT_EQ(displayName(Policy::copy), QStringLiteral("Copy into Project"));
    EXPECT_EQ(displayName(Policy::link), QStringLiteral("Link to External"));
    EXPECT_EQ(platform::fromRawValue<Policy>("link"), Policy::link);
    // Raw values are matched with letter case.
    EXPECT_EQ(platform::fromRawValue<Policy>("Link"), std::nullopt);
}

} // namespace
} // namespace tessaroy::project
