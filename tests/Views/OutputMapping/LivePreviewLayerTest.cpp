// The output mapping's live preview of the program on a real switcher: the frame each kind of program
// source fills, a camera picture fitted with its aspect kept, and an image file read off the GUI thread.
#include "Views/OutputMapping/LivePreviewLayer.h"

#include "Devices/CameraFeed.h"
#include "Platform/Runtime/WorkerPool.h"
#include "Production/SwitcherRig.h"
#include "Studio/VirtualCamera.h"
#include "Support/HostileEntries.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

using namespace tessaroy;
using production::ContentSource;
using Content = views::LivePreviewLayer::Content;

namespace {

struct LivePreviewLayerTest : ::testing::Test {
    test::SwitcherRig rig;
    views::LivePreviewLayer layer {*rig.switcher};

    // The layer painted over black into a 300 by 300 frame.
    QImage painted()
    {
        QImage canvas(300, 300, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::black);
        QPainter painter(&canvas);
        layer.paint(painter, QRectF(0, 0, 300, 300));
        return canvas;
    }

    void onProgram(const ContentSource& source) { rig.switcher->programSource = source; }
};

// Named apart from the other tests' pixel helpers: a batch of the unity build takes them in one unit.
bool showsColour(QRgb pixel, QColor expected)
{
    return std::abs(qRed(pixel) - expected.red()) <= 2 && std::abs(qGreen(pixel) - expected.green()) <= 2
        && std::abs(qBlue(pixel) - expected.blue()) <= 2;
}

TEST_F(LivePreviewLayerTest, EachSourceFillsItsFrame)
{
    const auto camera = rig.addCamera("Desk");
    const struct {
        ContentSource source;
        Content content;
        // The frame's corner, over black: the fill at its opacity.
        QColor corner;
    } cases[] = {
        {ContentSource::none(), Content::noSource, QColor(43, 43, 44)},
        {ContentSource::camera(camera), Content::loadingCamera, QColor(142, 142, 147)},
        {ContentSource::media(
             test::mediaFileAt(QStringLiteral("/clips/intro.mov"), media::MediaFileType::video)),
            Content::file, QColor(53, 25, 67)},
        {ContentSource::media(
             test::mediaFileAt(QStringLiteral("/clips/bed.wav"), media::MediaFileType::audio)),
            Content::file, QColor(53, 25, 67)},
        {ContentSource::virtualCamera(std::make_shared<studio::VirtualCamera>(QStringLiteral("Crane"))),
            Content::stageCamera, QColor(14, 53, 60)},
    };
    for (const auto& each : cases) {
        onProgram(each.source);
        const QImage picture = painted();
        EXPECT_EQ(layer.content(), each.content) << each.source.description().toStdString();
        EXPECT_TRUE(showsColour(picture.pixel(2, 2), each.corner))
            << each.source.description().toStdString() << ": "
            << QColor(picture.pixel(2, 2)).name().toStdString();
        // The text or the symbol in white across the middle.
        bool white = false;
        for (int x = 0; x < 300 && !white; ++x)
            for (int y = 110; y < 190 && !white; ++y)
                white = qRed(picture.pixel(x, y)) > 200 && qBlue(picture.pixel(x, y)) > 200;
        EXPECT_TRUE(white) << each.source.description().toStdString();
    }
}

TEST_F(LivePreviewLayerTest, ACameraPictureFitsTheFrameWithItsAspect)
{
    const auto camera = rig.addCamera("Desk");
    onProgram(ContentSource::camera(camera));
    QImage wide(160, 90, QImage::Format_RGB32);
    wide.fill(Qt::red);
    camera->previewImage = wide;
    camera->previewPixmap = QPixmap::fromImage(wide);

    const QImage picture = painted();
    EXPECT_EQ(layer.content(), Content::cameraPicture);
    // 300 by 168.75, centred: bands of about 65 points above and below stay empty.
    EXPECT_TRUE(showsColour(picture.pixel(150, 150), Qt::red));
    EXPECT_TRUE(showsColour(picture.pixel(150, 70), Qt::red));
    EXPECT_TRUE(showsColour(picture.pixel(150, 60), Qt::black));
    EXPECT_TRUE(showsColour(picture.pixel(150, 240), Qt::black));
}

TEST_F(LivePreviewLayerTest, AnImageFileShowsOnceReadAndASpinnerUntilThen)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("slate.png"));
    QImage slate(40, 40, QImage::Format_RGB32);
    slate.fill(Qt::green);
    ASSERT_TRUE(slate.save(path));
    const QString unreadable = folder.filePath(QStringLiteral("broken.png"));
    (void)test::notAnImageAt(unreadable);

    int loads = 0;
    QObject::connect(&layer, &views::LivePreviewLayer::imageLoaded, [&loads] { ++loads; });
    onProgram(ContentSource::media(test::mediaFileAt(path, media::MediaFileType::image)));
    painted();
    EXPECT_EQ(layer.content(), Content::loadingImage);
    ASSERT_TRUE(test::spinUntil([&] { return loads == 1; }));
    EXPECT_EQ(layer.content(), Content::image);
    EXPECT_TRUE(showsColour(painted().pixel(150, 150), Qt::green));

    // Read again when it comes back after another source.
    onProgram(ContentSource::none());
    painted();
    onProgram(ContentSource::media(test::mediaFileAt(path, media::MediaFileType::image)));
    painted();
    EXPECT_EQ(layer.content(), Content::loadingImage);
    ASSERT_TRUE(test::spinUntil([&] { return loads == 2; }));

    // A file that cannot be read keeps the spinner: nothing is drawn in the frame's corner.
    onProgram(ContentSource::media(test::mediaFileAt(unreadable, media::MediaFileType::image)));
    painted();
    test::spinFor(std::chrono::milliseconds(50));
    EXPECT_EQ(layer.content(), Content::loadingImage);
    EXPECT_TRUE(showsColour(painted().pixel(2, 2), Qt::black));
    EXPECT_EQ(loads, 2);
}

} // namespace

TEST_F(LivePreviewLayerTest, AFileThatIsNoRegularFileKeepsTheSpinnerAndHoldsNoPoolThread)
{
    QTemporaryDir folder;
    for (const auto& entry : test::plantHostileEntries(folder.path())) {
        SCOPED_TRACE(entry.what.toStdString());
        onProgram(ContentSource::media(test::mediaFileAt(entry.path, media::MediaFileType::image)));
        painted();
        EXPECT_TRUE(tessaroy::platform::workerPool().waitForDone(60'000));
        test::spinFor(std::chrono::milliseconds(20));
        EXPECT_EQ(layer.content(), Content::loadingImage);
        onProgram(ContentSource::none());
        painted();
    }
}
