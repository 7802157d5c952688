/*
 * Pins down identity, equality and naming for the sources a bus can show and for the layers
 * composited over them. Ids are checked by their text and length, and equality by changing one
 * property at a time. The two helpers build feeds and files from a bare name, without a real
 * device or an existing file.
 */
#include "Production/ContentSource.h"
#include "Production/CompositedLayer.h"

#include "Devices/CameraFeed.h"
#include "Platform/Media/MediaPlayer.h"
#include "Platform/Time/ManualClock.h"
#include "Studio/VirtualCamera.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tessaroy;
using production::ContentSource;

namespace {

std::shared_ptr<devices::CameraFeed> feedNamed(const std::string& name)
{
    // Static, so the clock outlives every feed built on it, including those still held after this
    // function returns.
    static platform::ManualClock clock;
    devices::CameraDeviceInfo info;
    // Derived from the name, so two feeds made with the same name also share a device ID.
    info.deviceID = "device-" + name;
    info.displayName = name;
    return std::make_shared<devices::CameraFeed>(info, clock);
}

media::MediaFile fileNamed(const QString& name)
{
    media::MediaFile file;
    file.name = name;
    file.url = QUrl::fromLocalFile("/tmp/" + name);
    return file;
}

} // namespace

TEST(ContentSourceTest, IdentityTextsNameTheCaseAndItsPayload)
{
    const auto feed = feedNamed("Desk");
    const auto camera = std::make_shared<studio::VirtualCamera>(QStringLiteral("Wide"));
    const media::MediaFile file = fileNamed("clip.mp4");
    // The path need not exist: these checks depend on which player object is attached, not on what
    // it can play.
    const auto player = std::make_shared<platform::MediaPlayer>("/nonexistent/clip.mp4");

    const QString cameraID = ContentSource::camera(feed).id();
    EXPECT_EQ(cameraID, "camera-" + feed->id.toString(QUuid::WithoutBraces).toUpper());
    // The prefix "camera-" takes 7 characters and a UUID without braces takes 36.
    EXPECT_EQ(cameraID.size(), 43);
    EXPECT_EQ(ContentSource::virtualCamera(camera).id().size(), 44);
    EXPECT_EQ(ContentSource::media(file).id().size(), 46);
    // The suffix marks a media source that has no player attached.
    EXPECT_TRUE(ContentSource::media(file).id().endsWith("-nil"));
    EXPECT_EQ(ContentSource::none().id(), "none");

    // The same file with and without a player, or in two players, are different sources.
    EXPECT_NE(ContentSource::media(file), ContentSource::media(file, player));
    EXPECT_EQ(ContentSource::media(file, player), ContentSource::media(file, player));
    const auto otherPlayer = std::make_shared<platform::MediaPlayer>("/nonexistent/clip.mp4");
    // Both players have the same path, so it is the player object that separates the sources.
    EXPECT_NE(ContentSource::media(file, player), ContentSource::media(file, otherPlayer));
    // Name and device ID match here, yet each feed carries an id of its own.
    EXPECT_NE(ContentSource::camera(feed), ContentSource::camera(feedNamed("Desk")));
}

TEST(ContentSourceTest, ProgramSwitchOnlyBetweenDifferentNonEmptySources)
{
    const auto desk = ContentSource::camera(feedNamed("Desk"));
    const auto wide = ContentSource::camera(feedNamed("Wide"));
    const auto clip = ContentSource::media(fileNamed("clip.mp4"));
    struct Case {
        ContentSource next;
        ContentSource previous;
        bool isSwitch;
    };
    // Going to or from an empty source does not count as a switch, nor does staying on the same
    // source; a change of kind, camera to clip, does.
    const Case cases[] = {
        {desk, ContentSource::none(), false},
        {ContentSource::none(), desk, false},
        {desk, desk, false},
        {clip, desk, true},
        {wide, desk, true},
    };
    for (const auto& each : cases)
        EXPECT_EQ(each.next.representsProgramSwitch(each.previous), each.isSwitch)
            << each.next.description().toStdString() << " from " << each.previous.description().toStdString();
}

TEST(ContentSourceTest, DisplayNamesFollowTheirObjects)
{
    const auto camera = std::make_shared<studio::VirtualCamera>(QStringLiteral("Wide"));
    const auto source = ContentSource::virtualCamera(camera);
    // Renamed after the source was made, which shows that the source reads the name from the
    // shared camera when asked and keeps no copy.
    camera->name = QStringLiteral("Overhead");
    EXPECT_EQ(source.displayName(), "Overhead");
    EXPECT_EQ(ContentSource::camera(feedNamed("Desk")).displayName(), "Desk");
    EXPECT_EQ(ContentSource::media(fileNamed("clip.mp4")).displayName(), "clip.mp4");
    EXPECT_EQ(ContentSource::none().displayName(), "No Source");
}

TEST(LayerModelTest, SourceIdentityAndEquality)
{
    const QUuid feedID = QUuid::createUuid();
    EXPECT_EQ(production::LayerSource::camera(feedID).id().size(), 43);
    media::MediaFile file = fileNamed("clip.mp4");
    media::MediaFile renamed = file;
    renamed.name = QStringLiteral("other.mp4");
    // Media sources compare the file's id only.
    EXPECT_EQ(production::LayerSource::media(file), production::LayerSource::media(renamed));
    // Four characters shorter than the 46 of a ContentSource for a file without a player, which is
    // the length of "-nil".
    EXPECT_EQ(production::LayerSource::media(file).id().size(), 42);

    production::TitleOverlay title;
    const QString titleID = production::LayerSource::title(title).id();
    // The id was taken before this edit, so a title keeps its identity while its text is being
    // changed.
    title.text = QStringLiteral("Breaking");
    EXPECT_EQ(production::LayerSource::title(title).id(), titleID);

    production::CompositedLayer first;
    production::CompositedLayer second;
    EXPECT_NE(first, second);
    // A default layer shows a new title of its own, so the source is made the same as well.
    second.id = first.id;
    second.source = first.source;
    EXPECT_EQ(first, second);
    second.chromaKey.viewMatte = true;
    EXPECT_NE(first, second);
    // Copying the whole layer also undoes the viewMatte change, leaving opacity as the only
    // difference tested next.
    second = first;
    second.opacity = std::numeric_limits<float>::quiet_NaN();
    // NaN never equals itself, so a layer holding one is unequal even to itself. Code that
    // compares layers to detect changes would see a change every time.
    EXPECT_NE(second, second);
    EXPECT_EQ(production::RGBAColor::black.a, 1.0);
}
