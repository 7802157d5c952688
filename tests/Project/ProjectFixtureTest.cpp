/*
 * Reads JSON text written by hand for six project records and checks the values that come out,
 * then writes five of the records again and compares that JSON with the text. Both tests take
 * their input from the constants below and go through decoded(), so a change to a constant has to
 * be matched in the value checks and in the list of dropped keys.
 */
#include "Project/ProjectEffects.h"
#include "Project/ProjectManifest.h"
#include "Project/ProjectMediaReference.h"
#include "Project/ProjectMixer.h"
#include "Project/ProjectRouting.h"
#include "Project/ProjectTimeline.h"

#include <gtest/gtest.h>

namespace tessaroy::project {
namespace {

// A bundle's files as another writer might lay them out: any key order, whitespace, keys we do
// not know, lower-case UUIDs, nulls for absent optionals, integers where doubles are expected.
constexpr const char* manifestFile = R"({
        "title": "Morning News", "mediaPolicy": "link", "appVersion": "2.3.1",
        "projectId": "6ba7b810-9dad-11d1-80b4-00c04fd430c8", "schemaVersion": 1,
        "createdAt": 0, "updatedAt": 3600.25, "template": "news"
    })";

// The null "cameraDeviceId" and the unknown "colour" both decode without error and are not written
// back, so the second test lists them as dropped. Whole numbers such as "timestamp": 90 stand
// where the record holds a double.
constexpr const char* timelineFile = R"({
        "cueList": [{"id": "A0000000-0000-0000-0000-000000000004", "name": "Break", "timestamp": 90,
                     "action": "switchCamera", "parameters": {"camera": "Wide"}}],
        "sequences": [{"id": "A0000000-0000-0000-0000-000000000001", "name": "Opener", "startTime": 0,
                       "duration": 12.5, "mediaFileId": "B0000000-0000-0000-0000-000000000001",
                       "cameraDeviceId": null, "colour": "red"}],
        "layers": [{"id": "A0000000-0000-0000-0000-000000000002", "name": "Lower third", "isVisible": false,
                    "opacity": 0.8, "blendMode": "multiply",
                    "transform": {"x": 0, "y": 900, "width": 1920, "height": 180, "rotation": 0,
                                  "scaleX": 1, "scaleY": 1}}],
        "transitions": [{"id": "A0000000-0000-0000-0000-000000000003", "name": "Mix", "type": "dissolve",
                         "duration": 0.5, "parameters": {"curve": 2}}]
    })";

// The program source ends in FF, an id that neither input source has, so decoding must not demand
// that references resolve. "previewSourceId" is absent altogether, which has to give an empty
// optional just as a null does.
constexpr const char* routingFile = R"({
        "inputSources": [
            {"id": "C0000000-0000-0000-0000-000000000001", "name": "Anchor", "type": "camera",
             "deviceId": "usb-0001"},
            {"id": "C0000000-0000-0000-0000-000000000002", "name": "Screen Share", "type": "screenCapture"}],
        "previewProgramMapping": {"programSourceId": "C0000000-0000-0000-0000-0000000000FF",
                                  "transitionDuration": 2, "transitionType": "wipe"},
        "busConfiguration": {"audioBuses": [], "videoBuses": [
            {"id": "C0000000-0000-0000-0000-000000000010", "name": "Wall", "isActive": false,
             "inputSourceIds": ["C0000000-0000-0000-0000-000000000002"]}]}
    })";

// The meter's "busId" matches no bus here and still has to decode. "levels" is an object used as a
// map, so "Master" is a map key and not a field name.
constexpr const char* mixerFile = R"({
        "audioBuses": [{"id": "D0000000-0000-0000-0000-000000000001", "name": "Master", "level": 1,
                        "isMuted": false, "isSolo": true, "effectChain": ["eq"]}],
        "levels": {"Master": -3.5},
        "meterConfigs": [{"id": "D0000000-0000-0000-0000-000000000002",
                          "busId": "D0000000-0000-0000-0000-0000000000EE", "type": "peak", "position": "center"}]
    })";

// A rectangle is stored as two nested pairs, [[x, y], [width, height]]. The "radius" value 5 lies
// above its "maxValue" 1 and has to come back as 5, not clamped.
constexpr const char* effectsFile = R"({
        "pipConfigs": [{"id": "E0000000-0000-0000-0000-000000000001", "name": "Presenter PiP",
                        "sourceId": "C0000000-0000-0000-0000-000000000001", "position": [[0.75, 0.75], [0.2, 0.2]],
                        "borderWidth": 2, "borderColor": "#FFFFFF", "cornerRadius": 8, "isEnabled": true}],
        "chromaKeyConfigs": [],
        "filterConfigs": [{"id": "E0000000-0000-0000-0000-000000000002", "name": "Pop", "type": "saturation",
                           "sourceId": null, "parameters": {"amount": 1.2}, "isEnabled": true}],
        "effectParameters": {"glow": {"parameters": {"radius": {"name": "radius", "value": 5, "minValue": 0,
                                                                "maxValue": 1, "defaultValue": 2}}}}
    })";

// "fileBookmark" is Base64 for the bytes "bookmark". "duration" is absent and "thumbnailPath" is
// null, the two ways in which an optional can be empty.
constexpr const char* mediaReferenceFile = R"({
        "id": "F0000000-0000-0000-0000-000000000001", "originalPath": "/bundle/media/intro.mp4",
        "relativePath": "media/intro.mp4", "fileName": "intro.mp4", "fileSize": 1048576,
        "mediaType": "video", "thumbnailPath": null, "isLinked": false, "lastModified": 86400,
        "fileBookmark": "Ym9va21hcms="
    })";

// A failed decode is reported with its description and yields a default record, so the calling
// test goes on and may then fail on the values too. error() is read only on failure, since the
// streamed part of a passing expectation is not evaluated. T must be default constructible.
template<class T>
T decoded(const char* text)
{
    auto record = platform::decodeFromJson<T>(QByteArrayView(text));
    EXPECT_TRUE(record) << record.error().description().toStdString();
    return record.value_or(T {});
}

// Files store dates as seconds from the start of 2001 in UTC, while this takes milliseconds:
// 3600.25 in the manifest is 3'600'250 here.
QDateTime referenceDatePlus(qint64 msecs)
{
    return QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC).addMSecs(msecs);
}

// QUuid::fromString takes either letter case, with or without braces, and returns a null id for
// malformed text, so a typing error in an expected id shows up as a mismatch and not as a parse
// failure.
QUuid uuid(const char* text)
{
    return QUuid::fromString(QString::fromLatin1(text));
}

TEST(ProjectFixture, HandWrittenFilesDecodeToTheirValues)
{
    const auto manifest = decoded<ProjectManifest>(manifestFile);
    EXPECT_EQ(manifest.schemaVersion(), 1);
    EXPECT_EQ(manifest.projectId, uuid("6BA7B810-9DAD-11D1-80B4-00C04FD430C8"));
    EXPECT_EQ(manifest.title, QStringLiteral("Morning News"));
    EXPECT_EQ(manifest.createdAt, referenceDatePlus(0));
    EXPECT_EQ(manifest.updatedAt, referenceDatePlus(3'600'250));
    EXPECT_EQ(manifest.appVersion(), QStringLiteral("2.3.1"));
    EXPECT_EQ(manifest.mediaPolicy, ProjectManifest::MediaPolicy::link);
    // The file holds this id in lower case; writing it gives upper case.
    EXPECT_EQ(platform::toJson(manifest).at("projectId"), "6BA7B810-9DAD-11D1-80B4-00C04FD430C8");

    const auto timeline = decoded<ProjectTimeline>(timelineFile);
    // The size is asserted before the element is read, here and below, because a fatal failure
    // leaves the test before an index could run past the end of an empty list.
    ASSERT_EQ(timeline.sequences.size(), 1);
    EXPECT_EQ(timeline.sequences[0].id(), uuid("A0000000-0000-0000-0000-000000000001"));
    EXPECT_EQ(timeline.sequences[0].duration, 12.5);
    EXPECT_EQ(timeline.sequences[0].mediaFileId, uuid("B0000000-0000-0000-0000-000000000001"));
    EXPECT_FALSE(timeline.sequences[0].cameraDeviceId);
    ASSERT_EQ(timeline.layers.size(), 1);
    EXPECT_FALSE(timeline.layers[0].isVisible);
    EXPECT_EQ(timeline.layers[0].blendMode, QStringLiteral("multiply"));
    // The order is x, y, width, height, rotation, scaleX, scaleY, so 900 is y and 180 the height.
    EXPECT_EQ(timeline.layers[0].transform, (LayerTransform {0, 900, 1920, 180, 0, 1, 1}));
    ASSERT_EQ(timeline.transitions.size(), 1);
    EXPECT_EQ(timeline.transitions[0].type, TimelineTransition::TransitionType::dissolve);
    EXPECT_EQ(timeline.transitions[0].parameters.value(QStringLiteral("curve")), 2.0);
    ASSERT_EQ(timeline.cueList.size(), 1);
    EXPECT_EQ(timeline.cueList[0].action, CuePoint::CueAction::switchCamera);
    EXPECT_EQ(timeline.cueList[0].parameters.value(QStringLiteral("camera")), QStringLiteral("Wide"));

    const auto routing = decoded<ProjectRouting>(routingFile);
    ASSERT_EQ(routing.inputSources.size(), 2);
    EXPECT_EQ(routing.inputSources[0].deviceId, QStringLiteral("usb-0001"));
    EXPECT_EQ(routing.inputSources[1].type, InputSource::SourceType::screenCapture);
    EXPECT_FALSE(routing.previewProgramMapping.previewSourceId);
    EXPECT_EQ(routing.previewProgramMapping.programSourceId, uuid("C0000000-0000-0000-0000-0000000000FF"));
    EXPECT_EQ(routing.previewProgramMapping.transitionType, TimelineTransition::TransitionType::wipe);
    ASSERT_EQ(routing.busConfiguration.videoBuses.size(), 1);
    // The bus refers to the second input source by id, so this also shows that both places decode
    // the same text to the same id.
    EXPECT_EQ(routing.busConfiguration.videoBuses[0].inputSourceIds, QList {routing.inputSources[1].id()});

    const auto mixer = decoded<ProjectMixer>(mixerFile);
    ASSERT_EQ(mixer.audioBuses.size(), 1);
    EXPECT_TRUE(mixer.audioBuses[0].isSolo);
    EXPECT_EQ(mixer.audioBuses[0].effectChain, QList {QStringLiteral("eq")});
    EXPECT_EQ(mixer.levels.value(QStringLiteral("Master")), -3.5);
    ASSERT_EQ(mixer.meterConfigs.size(), 1);
    EXPECT_EQ(mixer.meterConfigs[0].position, MeterConfig::MeterPosition::center);

    const auto effects = decoded<ProjectEffects>(effectsFile);
    ASSERT_EQ(effects.pipConfigs.size(), 1);
    // The first pair became the top left corner and the second the size; they are not two opposite
    // corners.
    EXPECT_EQ(effects.pipConfigs[0].position, QRectF(0.75, 0.75, 0.2, 0.2));
    ASSERT_EQ(effects.filterConfigs.size(), 1);
    EXPECT_FALSE(effects.filterConfigs[0].sourceId);
    EXPECT_EQ(effects.filterConfigs[0].type, FilterConfig::FilterType::saturation);
    const auto parameter
        = effects.effectParameters.value(QStringLiteral("glow")).parameters.value(QStringLiteral("radius"));
    // The order is name, value, minimum, maximum, default.
    EXPECT_EQ(parameter, (ProjectEffectParameter {QStringLiteral("radius"), 5, 0, 1, 2}));

    const auto reference = decoded<ProjectMediaReference>(mediaReferenceFile);
    EXPECT_EQ(reference.fileSize, 1'048'576);
    EXPECT_EQ(reference.resolvedPath(), QStringLiteral("media/intro.mp4"));
    EXPECT_FALSE(reference.thumbnailPath);
    EXPECT_FALSE(reference.duration);
    EXPECT_EQ(reference.lastModified, referenceDatePlus(86'400'000));
    EXPECT_EQ(reference.fileBookmark, QByteArray("bookmark"));
}

TEST(ProjectFixture, FilesAreWrittenBackWithTheSameEntries)
{
    // The manifest has no row: its lower-case id comes back in upper case, and JSON strings
    // compare exactly.
    struct Case {
        nlohmann::json written;
        const char* file;
        std::vector<const char*> dropped; // unknown keys and nulls
    };
    const Case cases[] = {
        {platform::toJson(decoded<ProjectTimeline>(timelineFile)), timelineFile,
            {"/sequences/0/cameraDeviceId", "/sequences/0/colour"}},
        {platform::toJson(decoded<ProjectRouting>(routingFile)), routingFile, {}},
        {platform::toJson(decoded<ProjectMixer>(mixerFile)), mixerFile, {}},
        {platform::toJson(decoded<ProjectEffects>(effectsFile)), effectsFile, {"/filterConfigs/0/sourceId"}},
        {platform::toJson(decoded<ProjectMediaReference>(mediaReferenceFile)), mediaReferenceFile,
            {"/thumbnailPath"}},
    };
    for (const Case& c : cases) {
        // Comparing parsed documents and not text makes key order and whitespace irrelevant, and
        // nlohmann::json compares an integer and a double by value, so 90 equals 90.0.
        nlohmann::json expected = nlohmann::json::parse(c.file);
        for (const char* dropped : c.dropped) {
            // The pointer is split to reach the object that owns the key: "/sequences/0/colour"
            // erases "colour" from "/sequences/0".
            const nlohmann::json::json_pointer pointer(dropped);
            expected[pointer.parent_pointer()].erase(pointer.back());
        }
        EXPECT_EQ(c.written, expected);
    }
}

} // namespace
} // namespace tessaroy::project
