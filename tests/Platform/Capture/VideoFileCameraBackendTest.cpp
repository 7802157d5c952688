// File cameras on clips made by ffmpeg: one camera per readable file, named after it, whose stream
// plays the file's pictures in order and from the start again after its end.
#include "Platform/Capture/file/VideoFileCameraBackend.h"
#include "Platform/Capture/CameraFrameDecoder.h"
#include "Platform/Capture/CameraPixelFormat.h"
#include "Platform/Log/LogCapture.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/MediaFixture.h"
#include "Support/EventLoop.h"

#include <gtest/gtest.h>

#include <QFile>

#include <mutex>

using namespace tessaroy;
using namespace tessaroy::platform;

namespace {

// The backend takes paths as byte strings, and encodeName gives the bytes Qt itself would use for
// the file's name.
std::string local(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// The red and blue of one decoded picture's middle pixel.
struct Colour {
    int red = 0;
    int blue = 0;
    // The limits leave room for what compression and colour conversion do to a pure red. A colour
    // in between is neither red nor blue, so a mixed picture fails whichever was expected.
    bool isRed() const { return red > 200 && blue < 60; }
    bool isBlue() const { return blue > 200 && red < 60; }
};

TEST(VideoFileCameraBackendTest, EachReadableFileIsACameraNamedAfterItInItsOwnSizeAndRate)
{
    const QString clip = test::MediaFixture::solidColour(
        QStringLiteral("green"), false, QString(), QStringLiteral("320x240"), QStringLiteral("25"));
    const QString noise = test::MediaFixture::garbage();
    ASSERT_FALSE(clip.isEmpty());
    // Has to exist before the backend does, or a message logged while the files are being examined
    // could be missed.
    const LogCapture log;
    VideoFileCameraBackend backend(
        {local(clip), local(noise), "/nowhere/missing.mp4", local(test::MediaFixture::namedPipe())});
    const auto cameras = backend.cameras();
    ASSERT_EQ(cameras.size(), 1u);
    // A pipe is no camera either, and never holds up the start: the log says why it was left out.
    EXPECT_TRUE(log.contains(QStringLiteral("\"pipe.mp4\" left out: ")
        + QString::fromUtf8(mediaErrorText(MediaError::notARegularFile))));
    // The clip's file name without its extension.
    EXPECT_EQ(cameras[0].name, "green-video-untagged-320x240-25");
    ASSERT_EQ(cameras[0].formats.size(), 1u);
    const CameraFormatDescription& format = cameras[0].formats[0];
    EXPECT_EQ(format.pixelFormatCode, CameraPixelFormat::nv12VideoRange);
    EXPECT_EQ(format.width, 320);
    EXPECT_EQ(format.height, 240);
    ASSERT_EQ(format.frameIntervals.size(), 1u);
    EXPECT_DOUBLE_EQ(format.frameIntervals[0].framesPerSecond(), 25.0);
    // Whatever is asked, the file has its one format.
    const auto configured = backend.configure(cameras[0].uniqueId, {std::pair(1280, 720), {{1, 60}}});
    ASSERT_TRUE(configured);
    EXPECT_EQ(configured->format, format);
    EXPECT_EQ(configured->frameInterval, format.frameIntervals[0]);
    // The id names a file that was left out above, so it is refused like an unknown device.
    EXPECT_EQ(backend.open("file:/nowhere/missing.mp4").error(), CaptureError::deviceNotFound);
}

TEST(VideoFileCameraBackendTest, TheStreamPlaysTheFileInOrderAndAgainFromItsStart)
{
    // Half a second of red, then half a second of blue: 30 pictures.
    const QString clip = test::MediaFixture::colourSequence(
        {QStringLiteral("red"), QStringLiteral("blue")}, QStringLiteral("0.5"), QStringLiteral("64x36"));
    ASSERT_FALSE(clip.isEmpty());
    VideoFileCameraBackend backend({local(clip)});
    ASSERT_EQ(backend.cameras().size(), 1u);
    auto stream = backend.open(backend.cameras()[0].uniqueId);
    ASSERT_TRUE(stream);

    std::mutex mutex;
    std::vector<Colour> colours;
    std::vector<uint64_t> sequences;
    bool failed = false;
    // Used only inside the frame handler, so it needs no lock.
    CameraFrameDecoder decoder;
    const auto started = (*stream)->start(
        [&](const RawCameraFrame& frame) {
            std::vector<uint8_t> bgra(std::size_t(frame.width) * frame.height * 4);
            const bool decoded = decoder.decode(frame, bgra.data(), frame.width * 4).has_value();
            // Rows are packed at four bytes a pixel. For 64x36 the middle is pixel 18 * 64 + 32 =
            // 1184, at byte 4736; in BGRA order blue comes first there and red two bytes later.
            const std::size_t middle = (std::size_t(frame.height / 2) * frame.width + frame.width / 2) * 4;
            // Taken only after decoding, so the test's thread is not held up by that work.
            std::lock_guard lock(mutex);
            failed = failed || !decoded;
            colours.push_back({bgra[middle + 2], bgra[middle]});
            sequences.push_back(frame.sequence);
        },
        [&](CaptureError) {
            // The file starts over after its last picture, so an end reported here counts as a
            // failure.
            std::lock_guard lock(mutex);
            failed = true;
        });
    ASSERT_TRUE(started);
    const auto shownCount = [&] {
        std::lock_guard lock(mutex);
        // As a size_t, -1 is the largest value, so a failure ends the wait for 50 pictures at once
        // instead of letting it time out. The check of failed further down then reports it.
        return failed ? std::size_t(-1) : colours.size();
    };
    // Fifty pictures are one full pass of 30 and 20 of the next, enough to see both colours again
    // after the restart.
    ASSERT_TRUE(test::spinUntil([&] { return shownCount() >= 50; }));
    (*stream)->stop();
    // Stopped means no more pictures.
    const std::size_t shown = shownCount();
    test::spinFor(std::chrono::milliseconds(100));
    EXPECT_EQ(shownCount(), shown);
    ASSERT_FALSE(failed);
    // The numbers run on across the restart: the first picture of the second pass is number 30,
    // not 0.
    for (std::size_t index = 0; index < sequences.size(); ++index)
        EXPECT_EQ(sequences[index], index);
    // Pictures 0 to 14 are red and 15 to 29 blue, then 30 to 44 red and 45 to 59 blue. Entries 29
    // and 30 sit on either side of the restart, and 49 is the last one the wait guarantees.
    const struct {
        std::size_t picture;
        bool red;
    } expected[] = {{0, true}, {10, true}, {20, false}, {29, false}, {30, true}, {40, true}, {49, false}};
    for (const auto& entry : expected) {
        const Colour& colour = colours[entry.picture];
        EXPECT_TRUE(entry.red ? colour.isRed() : colour.isBlue())
            << "picture " << entry.picture << ": red " << colour.red << ", blue " << colour.blue;
    }
}

} // namespace
