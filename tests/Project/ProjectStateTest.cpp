/*
 * Checks ProjectState by itself, without a store: what a template fills in, which URLs follow from
 * the project folder, and how edits and saves move the unsaved mark. The names() overloads and
 * nameOf() flatten routing and mixer records into strings, so that a template's expected setup
 * fits in one table row. Ids differ from document to document, so the rows identify inputs by name
 * and nameOf() resolves the stored ids. The last test works through one document in order, each
 * step relying on the state the step before left.
 */
#include "Project/ProjectState.h"

#include <gtest/gtest.h>

namespace tessaroy::project {
namespace {

// Appends "*" to a screen capture's name, so one string compares name and type together: the row
// with "Game Capture*" fails if that input comes back as a camera.
QStringList names(const QList<InputSource>& inputs)
{
    QStringList result;
    for (const InputSource& input : inputs)
        result << input.name + (input.type == InputSource::SourceType::screenCapture ? "*" : "");
    return result;
}

// Besides collecting the names, it checks that each bus starts at level 0.75, neither muted nor
// soloed. These are EXPECT checks because gtest's ASSERT macros need a function that returns void.
QStringList names(const QList<AudioBusConfig>& buses)
{
    QStringList result;
    for (const AudioBusConfig& bus : buses) {
        EXPECT_EQ(bus.level, 0.75);
        EXPECT_FALSE(bus.isMuted || bus.isSolo);
        result << bus.name;
    }
    return result;
}

QString nameOf(const ProjectRouting& routing, const std::optional<QUuid>& id)
{
    for (const InputSource& input : routing.inputSources) {
        if (id && input.id() == *id)
            return input.name;
    }
    // Keeps two outcomes apart: no id gives an empty string, which the blank row expects, while an
    // id that matches no input gives "?", which no row expects.
    return id ? QStringLiteral("?") : QString();
}

TEST(ProjectState, EachTemplateSetsUpItsInputsBusesAndPictureInPicture)
{
    // The preview, program and pipSource names carry no "*", since they are compared with
    // nameOf(), which returns the bare name. An empty preview or program means that no source is
    // set.
    struct Case {
        ProjectTemplate value;
        QStringList inputs; // "*" marks a screen capture
        const char* preview;
        const char* program;
        QStringList buses;
        const char* pipSource; // the input a picture-in-picture shows, if any
        double transitionSeconds;
    };
    const Case cases[] = {
        {ProjectTemplate::blank, {}, "", "", {}, nullptr, 1.0},
        {ProjectTemplate::news, {"Main Camera", "Wide Shot"}, "Wide Shot", "Main Camera",
            {"Master", "Microphone", "Background Music"}, nullptr, 1.0},
        {ProjectTemplate::talkShow, {"Host Camera", "Guest Camera", "Wide Shot"}, "Wide Shot", "Host Camera",
            {"Master", "Host Mic", "Guest Mic", "Music"}, nullptr, 1.0},
        {ProjectTemplate::podcast, {"Host Camera", "Guest Camera"}, "Guest Camera", "Host Camera",
            {"Master", "Host 1", "Host 2", "Intro Music"}, nullptr, 1.0},
        {ProjectTemplate::gaming, {"Face Cam", "Game Capture*"}, "Face Cam", "Game Capture",
            {"Master", "Microphone", "Game Audio", "Alerts"}, "Face Cam", 1.0},
        {ProjectTemplate::concert, {"Main Stage", "Close-up", "Audience", "Side Angle"}, "Close-up",
            "Main Stage", {"Master", "Performers", "Audience"}, nullptr, 0.5},
        {ProjectTemplate::productDemo, {"Main Camera", "Overhead Shot", "Screen Share*"}, "Overhead Shot",
            "Main Camera", {"Master", "Presenter Mic"}, nullptr, 1.0},
        {ProjectTemplate::webinar, {"Presenter Camera", "Screen Share*"}, "Presenter Camera", "Screen Share",
            {"Master", "Presenter Mic", "System Audio"}, "Presenter Camera", 1.0},
        {ProjectTemplate::interview, {"Interviewer", "Interviewee", "Wide Shot"}, "Wide Shot", "Interviewer",
            {"Master", "Interviewer Mic", "Interviewee Mic"}, nullptr, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(displayName(c.value).toStdString());
        const ProjectState document(c.value);
        const ProjectState twin(c.value);
        EXPECT_EQ(document.manifest->title, displayName(c.value));
        EXPECT_FALSE(document.hasUnsavedChanges);
        EXPECT_TRUE(document.isAutoSaveEnabled);
        EXPECT_FALSE(document.lastSavedAt.get());
        EXPECT_FALSE(document.projectURL());
        EXPECT_FALSE(document.manifestURL());
        EXPECT_TRUE(document.mediaReferences->isEmpty());
        EXPECT_EQ(document.timeline.get(), ProjectTimeline {});

        const ProjectRouting& routing = document.routing;
        EXPECT_EQ(names(routing.inputSources), c.inputs);
        EXPECT_EQ(
            nameOf(routing, routing.previewProgramMapping.previewSourceId), QString::fromUtf8(c.preview));
        EXPECT_EQ(
            nameOf(routing, routing.previewProgramMapping.programSourceId), QString::fromUtf8(c.program));
        EXPECT_EQ(routing.previewProgramMapping.transitionDuration, c.transitionSeconds);
        EXPECT_EQ(routing.previewProgramMapping.transitionType, TimelineTransition::TransitionType::fade);
        EXPECT_EQ(names(document.mixer->audioBuses), c.buses);

        // An ASSERT, since the block below reads element 0. It leaves the whole test, so the rows
        // after a failing one are not run.
        ASSERT_EQ(document.effects->pipConfigs.size(), c.pipSource ? 1 : 0);
        if (c.pipSource) {
            const PiPConfig& pip = document.effects->pipConfigs[0];
            EXPECT_EQ(nameOf(routing, pip.sourceId), QString::fromUtf8(c.pipSource));
            EXPECT_EQ(pip.position, QRectF(0.75, 0.75, 0.2, 0.2));
            EXPECT_EQ(pip.borderWidth, 2.0);
            EXPECT_TRUE(pip.isEnabled);
        }
        // Ids are drawn anew for every document.
        if (!routing.inputSources.isEmpty()) {
            // The blank row has neither inputs nor buses, so the guard on the inputs also covers
            // reading bus 0 here.
            EXPECT_NE(routing.inputSources[0].id(), twin.routing->inputSources[0].id());
            EXPECT_NE(document.mixer->audioBuses[0].id(), twin.mixer->audioBuses[0].id());
        }
    }
}

TEST(ProjectState, BundleEntriesFollowTheProjectFolder)
{
    ProjectState document(ProjectTemplate::blank);
    // The entry URLs are worked out from this one path, so the folder need not exist.
    document.setProjectURL(QUrl::fromLocalFile(QStringLiteral("/p/Show.tsproj")));
    EXPECT_EQ(document.manifestURL(), QUrl::fromLocalFile(QStringLiteral("/p/Show.tsproj/manifest.json")));
    EXPECT_EQ(
        document.versionsDirectoryURL(), QUrl::fromLocalFile(QStringLiteral("/p/Show.tsproj/.versions")));
    EXPECT_EQ(document.mediaDirectoryURL(), QUrl::fromLocalFile(QStringLiteral("/p/Show.tsproj/media")));
}

TEST(ProjectState, MarksAndMediaReferenceEdits)
{
    ProjectState document(ProjectTemplate::blank);
    const QDateTime created = document.manifest->updatedAt;

    ProjectMediaReference reference(
        QStringLiteral("/a.mov"), QStringLiteral("a.mov"), ProjectMediaReference::MediaType::video, true);
    document.updateMediaReference(reference.id(), [](ProjectMediaReference& r) { r.fileSize = 1; });
    EXPECT_FALSE(document.hasUnsavedChanges); // no such reference: nothing at all happens
    EXPECT_EQ(document.manifest->updatedAt, created);

    document.addMediaReference(reference);
    // The same reference goes in twice, which leaves two entries with one id. The update below
    // changes just the first of them (sizes 7 and 0), while the removal takes out both.
    document.addMediaReference(reference);
    EXPECT_TRUE(document.hasUnsavedChanges);
    // Not strictly later: both times may fall in the same clock tick.
    EXPECT_GE(document.manifest->updatedAt, created);
    document.updateMediaReference(reference.id(), [](ProjectMediaReference& r) { r.fileSize = 7; });
    EXPECT_EQ(document.mediaReferences.get()[0].fileSize, 7);
    EXPECT_EQ(document.mediaReferences.get()[1].fileSize, 0);
    document.removeMediaReference(reference.id());
    EXPECT_TRUE(document.mediaReferences->isEmpty());

    // A save marks saved only the revision it wrote: an edit made meanwhile stays unsaved.
    const auto written = document.revision();
    // The revision was read before this edit, so markSaved(written) records that a save took place
    // but leaves the unsaved mark set. Passing the current revision is what clears it.
    document.markUnsaved();
    document.markSaved(written);
    EXPECT_TRUE(document.hasUnsavedChanges);
    EXPECT_TRUE(document.lastSavedAt.get());
    document.markSaved(document.revision());
    EXPECT_FALSE(document.hasUnsavedChanges);

    int notifications = 0;
    const auto subscription = document.objectWillChange.connect([&] { ++notifications; });
    // Assigns the record its own value, and one notification still goes out. The document was
    // marked saved just above, so the last check would notice if this write set the mark.
    document.routing = document.routing.get();
    EXPECT_EQ(notifications, 1);
    EXPECT_FALSE(document.hasUnsavedChanges); // writing a record does not mark the document
}

} // namespace
} // namespace tessaroy::project
