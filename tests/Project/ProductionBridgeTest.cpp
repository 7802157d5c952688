/*
 * Checks how a project document and a production exchange state, using a fake production that logs
 * the calls made on it. Applying a template drives names, template loading and studio mode in a
 * fixed order. Routing then travels both ways through the coordinator: document to production on
 * apply, production to document on save. The last test turns stored media references into file
 * URLs or an error, without creating any files.
 */
#include "FakeProduction.h"
#include "Platform/Time/ManualClock.h"
#include "Project/MediaSource.h"
#include "Project/ProjectCoordinator.h"
#include "Project/TemplateConfiguration.h"
#include "ProjectTestFolder.h"

#include <gtest/gtest.h>

namespace tessaroy::project {
namespace {

// The order of calls matters as much as the end state: a decorated name comes first, then the
// template load, then the switch to virtual or live, and last the plain title. For news that is
// "name News Studio - Evening", the load, "virtual", "name Evening".
TEST(TemplateConfiguration, AppliesEachTemplateToTheProduction)
{
    struct Case {
        ProjectTemplate value;
        bool studioMode;
        QStringList calls; // between the switcher and the final name
        // Webinar and interview both end on custom, so two project templates may share one studio
        // template.
        StudioTemplate studioTemplate;
    };
    // Builds the text the fake logs for a load, which carries the enum's integer value.
    const auto load = [](StudioTemplate t) { return QStringLiteral("load %1").arg(int(t)); };
    const Case cases[] = {
        {ProjectTemplate::blank, true, {}, StudioTemplate::podcast}, // the current template stays
        {ProjectTemplate::news, true, {"name News Studio - Evening", load(StudioTemplate::news), "virtual"},
            StudioTemplate::news},
        {ProjectTemplate::talkShow, true,
            {"name Talk Show - Evening", load(StudioTemplate::talkShow), "virtual"},
            StudioTemplate::talkShow},
        {ProjectTemplate::podcast, true,
            {"name Podcast Studio - Evening", load(StudioTemplate::podcast), "live"},
            StudioTemplate::podcast},
        {ProjectTemplate::gaming, false,
            {"name Gaming Setup - Evening", load(StudioTemplate::gaming), "live"}, StudioTemplate::gaming},
        {ProjectTemplate::concert, true,
            {"name Concert Stage - Evening", load(StudioTemplate::concert), "virtual"},
            StudioTemplate::concert},
        {ProjectTemplate::productDemo, true,
            {"name Product Demo - Evening", load(StudioTemplate::productDemo), "virtual"},
            StudioTemplate::productDemo},
        {ProjectTemplate::webinar, true,
            {"name Webinar Studio - Evening", load(StudioTemplate::custom), "live"}, StudioTemplate::custom},
        {ProjectTemplate::interview, true,
            {"name Interview Setup - Evening", load(StudioTemplate::custom), "live"}, StudioTemplate::custom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(displayName(c.value).toStdString());
        ProjectState document(c.value);
        ProjectManifest manifest = document.manifest;
        manifest.title = QStringLiteral("Evening");
        document.manifest = manifest;
        FakeProduction production;
        // Studio mode starts on, so gaming, the one case that turns it off, must show exactly one
        // change and the others none. Starting on podcast lets the blank case prove that the
        // template was left alone.
        production.switcher.enabled = true;
        production.studioTemplate = StudioTemplate::podcast;

        TemplateConfiguration::applyTemplate(c.value, production, document);
        EXPECT_EQ(production.switcher.enabled, c.studioMode);
        EXPECT_EQ(production.switcher.changes, c.studioMode ? 0 : 1);
        EXPECT_EQ(production.calls, c.calls + QStringList {"name Evening"});
        EXPECT_EQ(production.studioName, QStringLiteral("Evening"));
        EXPECT_FALSE(production.unsaved);
        EXPECT_EQ(production.studioTemplate, c.studioTemplate);

        // Configuring alone selects the studio template but must log no call. With blank, custom
        // remains.
        FakeProduction fresh;
        TemplateConfiguration::configureProductionManager(c.value, fresh);
        EXPECT_EQ(fresh.studioTemplate,
            c.value == ProjectTemplate::blank ? StudioTemplate::custom : c.studioTemplate);
        EXPECT_TRUE(fresh.calls.isEmpty());
    }
}

TEST(ProductionBridge, RoutingCamerasPassBetweenTheDocumentAndTheProduction)
{
    platform::ManualClock clock;
    ProjectCoordinator coordinator(clock);
    FakeProduction production;
    awaited(coordinator.applyProjectConfiguration(production));
    EXPECT_TRUE(production.calls.isEmpty()); // no document: nothing touched

    ProjectTestFolder folder;
    ASSERT_TRUE(awaited(coordinator.createNewProject(QStringLiteral("Cams"), ProjectTemplate::talkShow,
        ProjectManifest::MediaPolicy::copy, folder.url())));
    const auto document = coordinator.currentProjectState.get();
    // This copy also keeps the source ids that the save is compared with further down.
    ProjectRouting routing = document->routing;
    routing.inputSources[0].deviceId = QStringLiteral("host"); // program
    routing.inputSources[1].deviceId = QStringLiteral("guest");
    routing.inputSources[2].deviceId = QStringLiteral("wide"); // preview
    document->routing = routing;

    awaited(coordinator.applyProjectConfiguration(production));
    // All three sources are passed on in list order, yet the program camera ends as host rather
    // than wide, the last one named. The final roles follow the mapping, not the call order.
    EXPECT_EQ(production.calls, (QStringList {"program host", "program guest", "program wide"}));
    EXPECT_EQ(production.previewCamera, QStringLiteral("wide"));
    EXPECT_EQ(production.programCamera, QStringLiteral("host"));
    EXPECT_FALSE(production.unsaved);

    // Guest belongs to source 1, so the preview mapping moves there. No source has the device
    // "unknown", so the program mapping must stay on source 0 instead of being cleared.
    production.previewCamera = QStringLiteral("guest");
    production.programCamera = QStringLiteral("unknown");
    coordinator.saveProductionStateToProject(production);
    EXPECT_EQ(document->routing->previewProgramMapping.previewSourceId, routing.inputSources[1].id());
    EXPECT_EQ(document->routing->previewProgramMapping.programSourceId, routing.inputSources[0].id());
    EXPECT_TRUE(document->hasUnsavedChanges);
    awaited(coordinator.closeCurrentProject());
}

// Relative paths are judged after their dots are resolved: "media/../media/clip.mov" stays inside,
// while "media/../../secret" becomes /p/secret and is refused. An empty relative path is refused
// too. An absolute path may point outside the bundle when no relative one is set.
TEST(MediaSource, StoredPathsResolveInsideTheBundle)
{
    struct Case {
        std::optional<QString> relativePath;
        std::optional<QString> absolutePath;
        std::optional<QString> expected; // empty: refused
    };
    const Case cases[] = {
        {"media/clip.mov", std::nullopt, "/p/Show.tsproj/media/clip.mov"},
        {"media/../media/clip.mov", std::nullopt, "/p/Show.tsproj/media/clip.mov"},
        {"../Other.tsproj/media/clip.mov", std::nullopt, std::nullopt},
        {"media/../../secret", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {std::nullopt, "/elsewhere/b-roll.mov", "/elsewhere/b-roll.mov"},
    };
    for (const Case& c : cases) {
        ProjectMediaReference reference(QStringLiteral("original.mov"), QStringLiteral("clip.mov"),
            ProjectMediaReference::MediaType::video, false);
        reference.relativePath = c.relativePath;
        reference.absolutePath = c.absolutePath;
        const auto source = asContentSource(reference, QStringLiteral("/p/Show.tsproj"));
        const std::string label = c.relativePath.value_or(c.absolutePath.value_or("-")).toStdString();
        // Stops the test on a mismatch, because the lines below read either the value or the error
        // and need the right one to be present.
        ASSERT_EQ(source.has_value(), c.expected.has_value()) << label;
        if (c.expected) {
            EXPECT_EQ(std::get<MediaSource::Media>(source->source).url, QUrl::fromLocalFile(*c.expected))
                << label;
            EXPECT_EQ(std::get<MediaSource::Media>(source->source).durationSeconds, 0.0) << label;
        } else {
            EXPECT_EQ(source.error().kind, ProjectError::Kind::invalidMediaPath) << label;
        }
    }
}

} // namespace
} // namespace tessaroy::project
