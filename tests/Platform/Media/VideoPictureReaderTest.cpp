#include "Platform/Media/VideoPictureReader.h"
#include "Platform/Media/MediaFixture.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace tessaroy::platform;
using tessaroy::test::MediaFixture;

namespace {

// Which of red and blue a bi-planar picture shows, by its first chroma sample.
const char* colourOf(const PixelBuffer& picture)
{
    const auto chroma = picture.plane(1);
    const int cb = chroma.data[0];
    const int cr = chroma.data[1];
    return cr > cb + 60 ? "red" : cb > cr + 60 ? "blue" : "other";
}

} // namespace

TEST(VideoPictureReader, ReadsThePictureOnScreenAtTheTime)
{
    // Half a second of red, then half a second of blue; key frames every third of a second, so most
    // times need a seek and decoding on.
    const QString path = MediaFixture::colourSequence({"red", "blue"}, "0.5");
    ASSERT_FALSE(path.isEmpty());
    const struct {
        double seconds;
        const char* colour;
        double shownFrom; // the start of the picture on screen then (30 fps)
    } cases[] = {{0.1, "red", 0.1}, {0.0, "red", 0.0}, {-1.0, "red", 0.0}, {0.8, "blue", 0.8},
        {0.51, "blue", 0.5}, {5.0, "blue", 29.0 / 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        const auto picture
            = VideoPictureReader::pictureAt(path.toStdString(), MediaTime::fromSeconds(c.seconds, 600));
        ASSERT_TRUE(picture) << mediaErrorText(picture.error());
        EXPECT_EQ(picture->buffer->width(), 64);
        EXPECT_EQ(picture->buffer->height(), 36);
        EXPECT_STREQ(colourOf(*picture->buffer), c.colour);
        EXPECT_NEAR(picture->presentationNanoseconds / 1e9, c.shownFrom, 0.002);
    }
}

TEST(VideoPictureReader, FilesWithoutReadablePicturesAreErrors)
{
    const struct {
        QString path;
        MediaError error;
    } cases[] = {{MediaFixture::garbage(), MediaError::openFailed},
        {MediaFixture::audioOnly(), MediaError::noVideoTrack},
        {"/nowhere/missing.mp4", MediaError::openFailed},
        {"http://example.invalid/clip.mp4", MediaError::notALocalFile},
        {MediaFixture::namedPipe(), MediaError::notARegularFile}, {"/dev/zero", MediaError::notARegularFile},
        {QDir::tempPath(), MediaError::notARegularFile}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const auto picture
            = VideoPictureReader::pictureAt(c.path.toStdString(), MediaTime::fromSeconds(0.1, 600));
        ASSERT_FALSE(picture);
        EXPECT_EQ(picture.error(), c.error);
    }
}

TEST(VideoPictureReader, ATimePastTheEndGivesTheLastPictureOfEveryKindOfFile)
{
    const QString red = "-f lavfi -i color=c=red:size=64x36:rate=25";
    const QString paths[] = {
        // One key frame: a seek near the end lands after it.
        MediaFixture::make("single-key-frame.ts",
            (red + " -t 1 -c:v libx264 -preset ultrafast -g 250 -f mpegts").split(' ')),
        MediaFixture::make("still.jpg", (red + " -frames:v 1").split(' ')),
    };
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_FALSE(path.isEmpty());
        for (const double seconds : {0.9, 5.0}) {
            const auto picture
                = VideoPictureReader::pictureAt(path.toStdString(), MediaTime::fromSeconds(seconds, 600));
            ASSERT_TRUE(picture) << mediaErrorText(picture.error());
            EXPECT_STREQ(colourOf(*picture->buffer), "red");
        }
    }
}
