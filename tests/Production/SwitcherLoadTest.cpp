// Loading the buses, studio mode, stills, stale loads and the effect hooks, on a manual clock.
#include "SwitcherRig.h"

#include "Effects/EffectChain.h"
#include "Platform/Log/LogCapture.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/MediaFixture.h"
#include "Platform/Media/StillImageReader.h"
#include "Platform/Runtime/MainThread.h"
#include "Production/BusMediaPipeline.h"
#include "Studio/VirtualCamera.h"

#include <QImageReader>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <optional>
#include <vector>

using namespace tessaroy;
using production::ContentSource;

namespace {

// Drives a real switcher through loads of cameras, stills, videos and virtual cameras and checks
// what each bus then names, shows and reports. A camera load takes effect within the call, while a
// still or video is read first and reaches its bus in a later turn of the main loop, so the tests
// spin before they look. Much of the checking concerns that gap: a newer load, a clear or a take
// may come before the file is read, and a result that is out of date must be dropped. The
// remaining tests cover the effect chains, the texture supplier and cleanup.
struct SwitcherLoadTest : ::testing::Test {
    test::SwitcherRig rig;
    production::PreviewProgramManager& switcher = *rig.switcher;
    QTemporaryDir folder;

    // Writes a solid red PNG into the temporary folder and returns its library record. The size is
    // part of the name, so two sizes in one test give two files: image(64, 36) writes
    // still-64x36.png.
    media::MediaFile image(int width, int height)
    {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString path = folder.filePath(QString("still-%1x%2.png").arg(width).arg(height));
        EXPECT_TRUE(picture.save(path));
        return test::mediaFileAt(path, media::MediaFileType::image);
    }
};

TEST_F(SwitcherLoadTest, StudioModeOffSendsPreviewLoadsToProgram)
{
    const auto desk = rig.addCamera("Desk");
    platform::LogCapture log;
    // Nothing has set studio mode yet, so this also shows the mode a new switcher starts in.
    switcher.loadToPreview(ContentSource::camera(desk));
    EXPECT_EQ(switcher.programSource.get(), ContentSource::camera(desk));
    EXPECT_TRUE(switcher.previewSource->isNone());
    EXPECT_TRUE(log.contains(u"📺 Loading to program: Desk"));
    // The preview path's own log line must be absent, so the load has to be redirected before that
    // path begins.
    EXPECT_FALSE(log.contains(u"loadToPreview() called"));
    rig.turn();
    // Looked at after a turn, so that a call to the production which the load had only queued
    // would be seen too.
    EXPECT_TRUE(rig.production.previewCameraIDs.empty());
    EXPECT_TRUE(rig.production.programSwitches.empty()) << "a load to program leaves the camera loop alone";
    EXPECT_EQ(rig.telemetry.names(), QStringList {"first_input_added"});
    EXPECT_EQ(rig.telemetry.events[0].second.value("source_type"), "camera");

    const auto wide = rig.addCamera("Wide");
    switcher.loadToProgram(ContentSource::camera(desk));
    switcher.loadToProgram(ContentSource::camera(wide));
    switcher.loadToProgram(ContentSource::none());
    rig.turn();
    // Three camera loads so far, one of them a repeat of Desk, give three first_input_added. The
    // one first_switch_completed comes after them, and the clear adds no input event.
    EXPECT_EQ(rig.telemetry.names(),
        (QStringList {
            "first_input_added", "first_input_added", "first_input_added", "first_switch_completed"}));
    EXPECT_TRUE(switcher.programSource->isNone());
}

TEST_F(SwitcherLoadTest, StudioModeRoutesThePreviewCamera)
{
    switcher.setStudioModeEnabled(true);
    const auto desk = rig.addCamera("Desk");
    switcher.loadToPreview(ContentSource::camera(desk));
    EXPECT_EQ(switcher.previewSource.get(), ContentSource::camera(desk));
    EXPECT_TRUE(switcher.programSource->isNone());
    const auto still = image(64, 36);
    switcher.loadToPreview(ContentSource::media(still));
    switcher.loadToPreview(
        ContentSource::virtualCamera(std::make_shared<studio::VirtualCamera>(QStringLiteral("V"))));
    // One entry for each preview load, made within the call. The still and the virtual camera send
    // nullopt, which releases the camera that preview held; without it the production would go on
    // running Desk for a bus that no longer shows it.
    ASSERT_EQ(rig.production.previewCameraIDs.size(), 3u);
    EXPECT_EQ(rig.production.previewCameraIDs[0], std::optional<std::string>("device-Desk"));
    EXPECT_EQ(rig.production.previewCameraIDs[1], std::nullopt);
    EXPECT_EQ(rig.production.previewCameraIDs[2], std::nullopt);

    int changes = 0;
    auto counting = switcher.objectWillChange.connect([&] { ++changes; });
    switcher.setStudioModeEnabled(true);
    EXPECT_EQ(changes, 0) << "the same value changes nothing";
    // Leaving studio mode empties preview, so the virtual camera loaded above does not stay behind
    // on a bus that is out of use.
    switcher.setStudioModeEnabled(false);
    EXPECT_TRUE(switcher.previewSource->isNone());
    EXPECT_GT(changes, 0);
}

TEST_F(SwitcherLoadTest, StillImagesPublishTheirPictureAndAspect)
{
    const auto still = image(1920, 1080);
    switcher.loadToProgram(ContentSource::media(still));
    EXPECT_TRUE(switcher.programSource->isNone()) << "the program keeps its source until the image is read";
    // The picture is published in a later turn than the load, so it has to be waited for; the
    // source and aspect are in place by then.
    ASSERT_TRUE(test::spinUntil([&] { return !switcher.programImage->isNull(); }));
    EXPECT_EQ(switcher.programImage->size(), QSize(1920, 1080));
    EXPECT_DOUBLE_EQ(switcher.programAspect.get(), 1920.0 / 1080.0);
    EXPECT_EQ(switcher.programSource.get(), ContentSource::media(still));
    // A still builds no player, so the transport call below has nothing to start.
    EXPECT_FALSE(switcher.programPlayer.get());
    switcher.playProgram();
    EXPECT_FALSE(switcher.isProgramPlaying.get()) << "transport ignores a still";

    // A file that cannot be shown: the bus names it and says why it shows nothing.
    QImage tooWide(platform::StillImageReader::largestSide + 1, 2, QImage::Format_RGB32);
    // One pixel over the largest side but only two pixels high: the limit on the side refuses this
    // file, not the memory it would need.
    tooWide.fill(Qt::blue);
    const QString tooWidePath = folder.filePath("too-wide.png");
    ASSERT_TRUE(tooWide.save(tooWidePath));
    // 36 million pixels in a format that cannot be read at a reduced size, unlike the larger PNG
    // of the huge still test, which is scaled down and shown.
    const QString largeGif = test::MediaFixture::make(QStringLiteral("large.gif"),
        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("color=c=red:size=6000x6000"), QStringLiteral("-frames:v"), QStringLiteral("1")});
    ASSERT_FALSE(largeGif.isEmpty());
    // Pairs each file with the reason for refusing it. The expected text comes from
    // mediaErrorText(), so a change of wording needs no change here.
    struct Case {
        const char* name;
        media::MediaFile file;
        platform::MediaError error;
    };
    const Case cases[] = {
        {"not an image", test::notAnImageAt(folder.filePath("not-an-image.png")),
            platform::MediaError::notAnImage},
        {"a named pipe, which would hold its reader",
            test::mediaFileAt(test::MediaFixture::namedPipe(), media::MediaFileType::image),
            platform::MediaError::notARegularFile},
        {"wider than any picture here", test::mediaFileAt(tooWidePath, media::MediaFileType::image),
            platform::MediaError::pictureTooLarge},
        // A format that decodes only whole pictures, too large for one.
        {"too large for its format", test::mediaFileAt(largeGif, media::MediaFileType::image),
            platform::MediaError::pictureTooLargeToDecode},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        switcher.loadToProgram(ContentSource::media(each.file));
        // Waiting for an error works only because a load clears the previous one at once, as the
        // end of this test checks. An error left by the case before would end the wait early and
        // the text would not match.
        ASSERT_TRUE(test::spinUntil([&] { return switcher.programMediaError.get().has_value(); }));
        // In the first case the 1920x1080 still is on program when the load comes, so a load that
        // fails must also take the old picture down.
        EXPECT_TRUE(switcher.programImage->isNull());
        EXPECT_EQ(switcher.programSource.get(), ContentSource::media(each.file));
        EXPECT_EQ(switcher.programMediaError.get()->toStdString(), platform::mediaErrorText(each.error));
    }

    // The next still clears the error.
    switcher.loadToProgram(ContentSource::media(still));
    // Read with no turn in between: the load itself clears the error, before the new file has been
    // read.
    EXPECT_FALSE(switcher.programMediaError.get());
    ASSERT_TRUE(test::spinUntil([&] { return !switcher.programImage->isNull(); }));
    EXPECT_EQ(switcher.programImage->size(), QSize(1920, 1080));
}

TEST_F(SwitcherLoadTest, AStillStillBeingReadGivesWayToANewerLoadOrAClearAndFollowsATake)
{
    const auto first = image(640, 480);
    const auto second = image(200, 100);
    // What overtakes the first still, and what program shows afterwards. An empty shownOnProgram
    // means that no picture is published on either bus.
    struct Case {
        const char* name;
        bool onPreview;
        // What reaches the bus before the first still is read.
        std::function<void()> overtake;
        std::optional<QSize> shownOnProgram;
        bool programNamesTheFirst;
        // Whether the picture that was read is thrown away, which the log tells. A take keeps it,
        // because the load follows its source to program.
        bool firstDropped;
    };
    const Case cases[] = {
        {"a newer load", false, [&] { switcher.loadToProgram(ContentSource::media(second)); },
            QSize(200, 100), false, true},
        {"a clear", false, [&] { switcher.loadToProgram(ContentSource::none()); }, std::nullopt, false, true},
        // The take moves preview's source to program, where its picture is shown once read.
        {"a take", true, [&] { switcher.take(); }, QSize(640, 480), true, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // Takes down the picture of the case before, so that the wait for a size below cannot be
        // met by one left over.
        switcher.loadToProgram(ContentSource::none());
        switcher.setStudioModeEnabled(each.onPreview);
        // Collects the pictures of both buses in order, so a first still that appears for a moment
        // and is then replaced is caught as well.
        std::vector<QSize> published;
        const auto note = [&](const QImage& picture) {
            // A null picture is a bus being cleared and does not count as something shown.
            if (!picture.isNull())
                published.push_back(picture.size());
        };
        auto onProgram = switcher.programImage.didChange.connect(note);
        auto onPreview = switcher.previewImage.didChange.connect(note);
        platform::LogCapture log;
        if (each.onPreview)
            switcher.loadToPreview(ContentSource::media(first));
        else
            switcher.loadToProgram(ContentSource::media(first));
        // Runs straight after the load with no turn of the main loop between, so the first still
        // cannot have been published yet.
        each.overtake();
        if (each.firstDropped) {
            // Marks the end of the overtaken read. Without this wait the checks could pass merely
            // because the old picture had not arrived yet.
            ASSERT_TRUE(test::spinUntil(
                [&] { return log.contains(u"Still image replaced while its file was read"); }));
        }
        if (each.shownOnProgram) {
            ASSERT_TRUE(
                test::spinUntil([&] { return switcher.programImage->size() == *each.shownOnProgram; }));
        }
        // One more turn, so that a picture published late still gets into the list before it is
        // compared.
        rig.turn();
        EXPECT_EQ(
            published, each.shownOnProgram ? std::vector {*each.shownOnProgram} : std::vector<QSize> {});
        EXPECT_EQ(switcher.programSource.get() == ContentSource::media(first), each.programNamesTheFirst);
        EXPECT_TRUE(switcher.previewImage->isNull());
        EXPECT_TRUE(switcher.previewSource->isNone());
        EXPECT_FALSE(switcher.programMediaError.get());
        EXPECT_EQ(log.contains(u"Still image replaced while its file was read"), each.firstDropped);
    }
}

TEST_F(SwitcherLoadTest, AHugeStillIsReadWhileTheWindowGoesOnAndShownAtTheMostDecodedWhole)
{
    // At four bytes a pixel this picture takes 576,000,000 bytes, about 549 MiB, when decoded
    // whole.
    const QString huge = test::MediaFixture::make(QStringLiteral("huge.png"),
        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("color=c=red:size=12000x12000"), QStringLiteral("-frames:v"),
            QStringLiteral("1")});
    ASSERT_FALSE(huge.isEmpty());
    const auto still = test::mediaFileAt(huge, media::MediaFileType::image);
    // Turns of the main loop while the picture is read; one long decode there would allow none.
    int turnsWhileRead = 0;
    // Declared after the counter its slot changes, so the timer is destroyed before the counter.
    QTimer turning;
    QObject::connect(&turning, &QTimer::timeout, [&] {
        if (switcher.programImage->isNull())
            ++turnsWhileRead;
    });
    turning.start(1);
    switcher.loadToProgram(ContentSource::media(still));
    // An error ends the wait too, so a failed read is reported by the next check and not by a
    // timeout of a minute.
    ASSERT_TRUE(
        test::spinUntil([&] { return !switcher.programImage->isNull() || switcher.programMediaError.get(); },
            std::chrono::seconds(60)));
    // The message is evaluated only when the check fails, which is when there is an error to
    // dereference.
    EXPECT_FALSE(switcher.programMediaError.get()) << switcher.programMediaError.get()->toStdString();
    // Too large to be decoded whole: fitted to the most that is.
    const QSize shown = switcher.programImage->size();
    EXPECT_EQ(shown.width(), shown.height());
    EXPECT_LT(shown.width(), 12000);
    // allocationLimit() counts in MiB, hence the factor of 2^20; the left side is the picture's
    // size in bytes at four a pixel.
    EXPECT_LE(double(shown.width()) * shown.height() * 4, QImageReader::allocationLimit() * double(1 << 20));
    // The bounds leave room for small shifts from colour conversion and scaling, while a blank or
    // partly filled picture would fail at its middle.
    const QRgb middle = switcher.programImage->pixel(shown.width() / 2, shown.height() / 2);
    EXPECT_GT(qRed(middle), 240);
    EXPECT_LT(qGreen(middle), 16);
    EXPECT_DOUBLE_EQ(switcher.programAspect.get(), 1.0);
    EXPECT_GE(turnsWhileRead, 10);
}

TEST_F(SwitcherLoadTest, ALaterLoadOfTheBusWinsOverOnesStillOnTheirWay)
{
    const auto desk = rig.addCamera("Desk");
    const QString video = test::MediaFixture::h264Aac();
    ASSERT_FALSE(video.isEmpty());
    const auto first = test::mediaFileAt(video, media::MediaFileType::video);
    auto second = first;
    // Both records point to the same video, so the new id is what tells below which of the two
    // loads won.
    second.id = QUuid::createUuid();

    // Two media loads before either ran: only the second builds a player.
    switcher.loadToProgram(ContentSource::media(first));
    switcher.loadToProgram(ContentSource::media(second));
    ASSERT_TRUE(test::spinUntil([&] { return switcher.programPlayer.get() != nullptr; }));
    const auto* media = switcher.programSource->asMedia();
    ASSERT_TRUE(media);
    EXPECT_EQ(media->file.id, second.id);

    // A media load whose file is still being read when a camera load comes builds nothing.
    {
        platform::LogCapture log;
        // The camera load leaves the old player in place, so a load that built nothing shows as
        // the same player, not as none.
        const auto secondsPlayer = switcher.programPlayer.get();
        switcher.loadToProgram(ContentSource::media(first));
        // Queued behind the load's turn, so it lands while the file is read.
        platform::MainThread::post([&] { switcher.loadToProgram(ContentSource::camera(desk)); });
        ASSERT_TRUE(
            test::spinUntil([&] { return log.contains(u"Media load replaced while its file was read"); }));
        rig.turn();
        EXPECT_EQ(switcher.programSource.get(), ContentSource::camera(desk));
        EXPECT_EQ(switcher.programPlayer.get(), secondsPlayer) << "no player is built for the file";
    }

    // A media load overtaken by a camera load builds nothing; the camera stays.
    switcher.loadToProgram(ContentSource::media(first));
    // Comes in the same turn as the media load, so that load is out of date before its queued part
    // runs. In the case above the load had already begun to read its file.
    switcher.loadToProgram(ContentSource::camera(desk));
    rig.turn();
    EXPECT_EQ(switcher.programSource.get(), ContentSource::camera(desk));
    EXPECT_FALSE(switcher.programTexture()) << "no texture of the video reaches program under the camera";

    // A preview media load overtaken before it ran builds nothing.
    switcher.setStudioModeEnabled(true);
    switcher.loadToPreview(ContentSource::media(first));
    switcher.loadToPreview(ContentSource::camera(desk));
    rig.turn();
    EXPECT_EQ(switcher.previewSource.get(), ContentSource::camera(desk));
    // No player has been on preview in this test, so here none at all is expected, unlike on
    // program above.
    EXPECT_FALSE(switcher.previewPlayer.get());
}

TEST_F(SwitcherLoadTest, EffectChangesRebindTheBusAndSelectItsChain)
{
    const auto desk = rig.addCamera("Desk");
    switcher.loadToProgram(ContentSource::camera(desk));
    int changes = 0;
    auto counting = switcher.objectWillChange.connect([&] { ++changes; });
    switcher.addEffectToProgram(QStringLiteral("Black & White"));
    EXPECT_EQ(rig.effects->selectedChain.get(), rig.effects->getProgramEffectChain());
    EXPECT_EQ(rig.effects->getProgramEffectChain()->effects->size(), 1u);
    EXPECT_EQ(rig.production.effectChanges, 1);
    EXPECT_GT(changes, 0);

    // An unknown name adds no effect but still selects the preview chain and counts as a change.
    // That is why effectChanges reaches 3 below: one add, one failed add and one clear.
    switcher.addEffectToPreview(QStringLiteral("No Such Effect"));
    EXPECT_EQ(rig.effects->selectedChain.get(), rig.effects->getPreviewEffectChain());
    EXPECT_TRUE(rig.effects->getPreviewEffectChain()->effects->empty());
    switcher.clearProgramEffects();
    EXPECT_TRUE(rig.effects->getProgramEffectChain()->effects->empty());
    EXPECT_EQ(rig.effects->selectedChain.get(), rig.effects->getProgramEffectChain());
    EXPECT_EQ(rig.production.effectChanges, 3);

    // A still through the program chain: unchanged without effects, processed with them.
    QImage picture(8, 8, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(200, 40, 40));
    // Compares the addresses of the pixel data, not the colours: with no effects the picture comes
    // back sharing its data, without a copy.
    EXPECT_EQ(
        switcher.processImageWithEffects(picture, production::PreviewProgramManager::OutputType::program)
            .constBits(),
        picture.constBits());
    switcher.addEffectToProgram(QStringLiteral("Black & White"));
    const QImage grey
        = switcher.processImageWithEffects(picture, production::PreviewProgramManager::OutputType::program);
    ASSERT_EQ(grey.size(), picture.size());
    const QRgb pixel = grey.pixel(4, 4);
    // The input has red 200 and green 40, so equal channels show that the effect was applied.
    EXPECT_EQ(qRed(pixel), qGreen(pixel));
    // A null image comes back null instead of being sent through the chain.
    EXPECT_TRUE(
        switcher.processImageWithEffects(QImage(), production::PreviewProgramManager::OutputType::preview)
            .isNull());

    const auto supplier = switcher.makeProgramTextureSupplier();
    // The camera on program has delivered no frame, so there is no texture to give.
    EXPECT_FALSE(supplier());
    // The fixture's switcher reference dangles from here on; only the supplier may be used below.
    rig.switcher.reset();
    EXPECT_FALSE(supplier()) << "a supplier outliving the switcher gives none";
}

TEST_F(SwitcherLoadTest, CleanupTwiceReleasesNothingTheSecondTime)
{
    switcher.loadToProgram(ContentSource::media(image(32, 32)));
    // Lets the still's load get under way, so that cleanup meets work already begun.
    rig.turn();
    switcher.cleanup();
    switcher.cleanup();
    EXPECT_FALSE(switcher.programPlayer.get());
    // A timer left on the clock could still call into a switcher that has been cleaned up.
    EXPECT_EQ(rig.clock.pendingTimerCount(), 0u);
}

} // namespace
