// The media library's video thumbnails of files made by ffmpeg: a phone's quarter-turned video stands
// upright and a 10-bit one is converted like an 8-bit one.
#include "Media/MediaThumbnailMaker.h"

#include "Platform/Media/MediaError.h"
#include "Platform/Media/MediaFixture.h"
#include "Support/HostileEntries.h"
#include "Support/TightImageDecodeLimit.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using tessaroy::media::MediaThumbnailMaker;
using tessaroy::test::MediaFixture;

namespace {

// Red on the top half and blue below.
const QStringList redOverBlue {"-f", "lavfi", "-i", "color=c=red:s=64x72:r=30:d=2", "-f", "lavfi", "-i",
    "color=c=blue:s=64x36:r=30:d=2", "-filter_complex", "[0][1]overlay=y=36"};

QImage thumbnailOf(const QString& path)
{
    const auto made = MediaThumbnailMaker::videoThumbnail(path);
    EXPECT_TRUE(made) << (made ? std::string() : made.error().toStdString());
    return made && *made ? **made : QImage();
}

} // namespace

TEST(MediaThumbnailMaker, VideosOfEveryDepthAndTurnStandUprightInTheThumbnail)
{
    const QString plain = MediaFixture::make(QStringLiteral("red-over-blue.mp4"),
        redOverBlue + QStringList {"-c:v", "libx264", "-pix_fmt", "yuv420p"});
    ASSERT_FALSE(plain.isEmpty());
    // A quarter turn in the display matrix, as a phone writes it: players show red on the left, blue on
    // the right.
    const QString turned = MediaFixture::make(QStringLiteral("red-over-blue-turned.mp4"),
        {"-i", plain, "-c", "copy", "-metadata:s:v:0", "rotate=90"});
    const QString tenBit = MediaFixture::make(QStringLiteral("red-over-blue-10.mp4"),
        redOverBlue + QStringList {"-c:v", "libx264", "-pix_fmt", "yuv420p10le", "-profile:v", "high10"});
    ASSERT_FALSE(turned.isEmpty() || tenBit.isEmpty());

    struct Case {
        const char* name;
        QString path;
        QPoint red, blue; // in quarters of the thumbnail
    };
    for (const Case& each : {Case {"8-bit", plain, {2, 1}, {2, 3}}, Case {"10-bit", tenBit, {2, 1}, {2, 3}},
             Case {"turned", turned, {1, 2}, {3, 2}}}) {
        SCOPED_TRACE(each.name);
        const QImage thumbnail = thumbnailOf(each.path);
        ASSERT_EQ(thumbnail.size(), MediaThumbnailMaker::thumbnailSize);
        const auto at = [&](QPoint quarters) {
            return thumbnail.pixelColor(
                quarters.x() * thumbnail.width() / 4, quarters.y() * thumbnail.height() / 4);
        };
        EXPECT_GT(at(each.red).red(), 200);
        EXPECT_LT(at(each.red).blue(), 60);
        EXPECT_GT(at(each.blue).blue(), 200);
        EXPECT_LT(at(each.blue).red(), 60);
    }
}

TEST(MediaThumbnailMaker, ALinkedFileThatIsAPipeIsRefusedWithTheReason)
{
    const auto made = MediaThumbnailMaker::videoThumbnail(MediaFixture::namedPipe());
    ASSERT_FALSE(made);
    EXPECT_EQ(made.error().toStdString(),
        tessaroy::platform::mediaErrorText(tessaroy::platform::MediaError::notARegularFile));
}

TEST(MediaThumbnailMaker, AStillIsDecodedAsSmallAsItsThumbnailAndWhatIsNoFileIsRefusedAtOnce)
{
    QTemporaryDir folder;
    const tessaroy::test::TightImageDecodeLimit limit;
    const QString large = folder.filePath(QStringLiteral("large.jpg"));
    ASSERT_TRUE(tessaroy::test::TightImageDecodeLimit::saveOverTheLimit(large, Qt::red));
    const auto thumbnail = MediaThumbnailMaker::imageThumbnail(large);
    ASSERT_TRUE(thumbnail);
    EXPECT_GT(thumbnail->pixelColor(160, 90).red(), 200);

    // A read of any of these that waited would hang here.
    for (const auto& entry : tessaroy::test::plantHostileEntries(folder.path())) {
        SCOPED_TRACE(entry.what.toStdString());
        EXPECT_FALSE(MediaThumbnailMaker::imageThumbnail(entry.path));
    }
}
