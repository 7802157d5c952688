// The camera feed views on a feed whose published values the test sets: the picture follows preview
// pictures and samples until detached, the waiting caption and badge follow the status, and the live
// preview keeps the picture's aspect under its height cap.
#include "Views/Monitor/CameraFeedLayerHostView.h"
#include "Views/Monitor/LiveCameraPreviewView.h"

#include "Devices/CameraFeed.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace tessaroy;
using Status = devices::CameraFeed::ConnectionStatus;

namespace {

std::shared_ptr<devices::CameraFeed> feed()
{
    devices::CameraDeviceInfo info;
    info.id = info.deviceID = "cam";
    info.displayName = "Desk";
    return std::make_shared<devices::CameraFeed>(info);
}

QImage solid(int width, int height, Qt::GlobalColor colour)
{
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    picture.fill(colour);
    return picture;
}

// Makes a camera sample of 16 by 9 pixels in a single colour, so that one pixel is enough to tell
// which sample a view shows.
platform::CameraSampleBuffer sample(Qt::GlobalColor colour)
{
    auto buffer = *platform::PixelBuffer::make(platform::PixelBufferFormat::bgra8, 16, 9);
    const QImage picture = solid(16, 9, colour);
    auto plane = buffer->mutablePlane(0);
    // Copied row by row, because a row of the buffer may take more than its 16 * 4 = 64 bytes of
    // pixels; bytesPerRow gives the start of the next one. On a little-endian machine ARGB32 lies
    // in memory as B, G, R, A, which matches bgra8.
    for (int y = 0; y < 9; ++y)
        std::memcpy(plane.data + y * plane.bytesPerRow, picture.constScanLine(y), 16 * 4);
    return {buffer, {}, 0, 0};
}

TEST(CameraFeedViews, ThePicturesFollowTheFeedUntilDetached)
{
    auto camera = feed();
    views::CameraFeedLayerHostView images(camera);
    EXPECT_TRUE(images.image().isNull());
    // The view must follow at once: no event loop runs between publishing a picture and reading it
    // back.
    camera->previewImage = solid(32, 18, Qt::red);
    EXPECT_EQ(images.image().pixel(0, 0), QColor(Qt::red).rgb());
    camera->previewImage = QImage();
    EXPECT_TRUE(images.image().isNull());
    // A picture is put back before detaching, so that the null image afterwards is the work of
    // detach() and not of the empty picture published above.
    camera->previewImage = solid(32, 18, Qt::red);
    images.detach();
    EXPECT_TRUE(images.image().isNull());
    camera->previewImage = solid(32, 18, Qt::blue);
    EXPECT_TRUE(images.image().isNull());

    views::CameraFeedDisplayLayerView frames(camera);
    camera->currentSampleBuffer = sample(Qt::green);
    EXPECT_EQ(frames.image().pixel(0, 0), QColor(Qt::green).rgb());
    // A sample without a picture leaves the last one.
    camera->currentSampleBuffer = std::nullopt;
    camera->currentSampleBuffer = platform::CameraSampleBuffer {};
    EXPECT_EQ(frames.image().pixel(0, 0), QColor(Qt::green).rgb());
    // Three samples were published, but neither nullopt nor the sample without a picture is
    // counted.
    EXPECT_EQ(frames.enqueuedCount(), 1u);
    frames.detach();
    EXPECT_TRUE(frames.image().isNull());
    camera->currentSampleBuffer = sample(Qt::blue);
    EXPECT_TRUE(frames.image().isNull());
}

TEST(CameraFeedViews, TheWaitingCaptionAndBadgeFollowTheStatusAndThePicture)
{
    auto camera = feed();
    views::CameraFeedLiveLayerView tile(camera);
    EXPECT_EQ(tile.waitingText(), QStringLiteral("Waiting for camera…"));
    EXPECT_TRUE(tile.badgeText().endsWith(QStringLiteral("Disconnected")));

    views::LiveCameraPreviewView preview(camera, 100);
    EXPECT_EQ(preview.waitingText(), QStringLiteral("INITIALIZING..."));
    camera->connectionStatus = Status::connecting();
    EXPECT_EQ(preview.waitingText(), QStringLiteral("CONNECTING..."));
    camera->connectionStatus = Status::error("unplugged");
    // The badge carries the error and its reason, while the caption goes back to the text it had
    // before connecting.
    EXPECT_EQ(preview.waitingText(), QStringLiteral("INITIALIZING..."));
    EXPECT_TRUE(preview.badgeText().endsWith(QStringLiteral("Error: unplugged")));

    // The status is still the error from above, so it is the picture alone that ends the waiting
    // caption.
    camera->currentSampleBuffer = sample(Qt::green);
    EXPECT_TRUE(preview.waitingText().isEmpty());
    EXPECT_TRUE(tile.waitingText().isEmpty());
    // A cleared sample brings the caption back on the tile, although the frame view in the test
    // above keeps its last picture in that case.
    camera->currentSampleBuffer = std::nullopt;
    EXPECT_FALSE(tile.waitingText().isEmpty());
}

TEST(CameraFeedViews, TheLivePreviewKeepsThePicturesAspectUnderItsHeightCap)
{
    auto camera = feed();
    views::LiveCameraPreviewView preview(camera, 200);
    // Without a picture the preview takes 16:9 for its aspect, so it has a sensible height before
    // the camera delivers.
    EXPECT_DOUBLE_EQ(preview.aspect(), 16.0 / 9.0);
    camera->previewImage = solid(1280, 720, Qt::red);
    EXPECT_DOUBLE_EQ(preview.aspect(), 1280.0 / 720.0);
    camera->previewImage = solid(640, 480, Qt::red);
    EXPECT_DOUBLE_EQ(preview.aspect(), 4.0 / 3.0);
    // At 4:3 a width of 240 gives 240 / (4 / 3) = 180, which is under the cap of 200. A width of
    // 800 would give 600.
    EXPECT_EQ(preview.heightForWidth(240), 180);
    // Wider than the cap allows: the height stops at the cap.
    EXPECT_EQ(preview.heightForWidth(800), 200);
}

} // namespace
