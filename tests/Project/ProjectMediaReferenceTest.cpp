/*
 * Checks the order in which resolvedPath() picks among three paths, by setting the two optional
 * ones on a fresh reference for each row.
 */
#include "Project/ProjectMediaReference.h"

#include <gtest/gtest.h>

namespace tessaroy::project {
namespace {

TEST(ProjectMediaReference, ResolvedPathPrefersRelativeThenAbsoluteThenOriginal)
{
    struct Case {
        std::optional<QString> relativePath;
        std::optional<QString> absolutePath;
        QString expected;
    };
    // Presence decides, not content: in the last two rows an optional that holds an empty string
    // still wins over the next path, so the result is empty.
    const Case cases[] = {
        {QStringLiteral("media/a.mov"), QStringLiteral("/x/a.mov"), QStringLiteral("media/a.mov")},
        {std::nullopt, QStringLiteral("/x/a.mov"), QStringLiteral("/x/a.mov")},
        {std::nullopt, std::nullopt, QStringLiteral("/original/a.mov")},
        {QString(), QStringLiteral("/x/a.mov"), QString()},
        {std::nullopt, QString(), QString()},
    };
    for (const Case& c : cases) {
        ProjectMediaReference reference(QStringLiteral("/original/a.mov"), QStringLiteral("a.mov"),
            ProjectMediaReference::MediaType::video, false);
        reference.relativePath = c.relativePath;
        reference.absolutePath = c.absolutePath;
        EXPECT_EQ(reference.resolvedPath(), c.expected);
    }
}

} // namespace
} // namespace tessaroy::project
