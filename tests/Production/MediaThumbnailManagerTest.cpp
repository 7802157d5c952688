/*
 * Each test asks a MediaThumbnailManager for thumbnails of files it has made and judges the result
 * by size and by the colour at chosen points. The fixture turns paths into MediaFile values and
 * waits on the manager's coroutine, so a test reads as plain sequential code. Solid or
 * half-and-half pictures let one probed pixel tell which source, which way up or which cached copy
 * was drawn. Several tests change or delete the file between two requests, because only then does
 * a cached answer differ from a fresh read.
 */
#include "Production/MediaThumbnailManager.h"
#include "Platform/Media/MediaFixture.h"
#include "Platform/Runtime/WorkerPool.h"
#include "Support/EventLoop.h"
#include "Support/HostileEntries.h"
#include "Support/TightImageDecodeLimit.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <QThreadPool>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

using namespace tessaroy;
using media::MediaFile;
using media::MediaFileType;
using production::MediaThumbnailManager;

namespace {

class MediaThumbnailManagerTest : public ::testing::Test {
protected:
    MediaFile file(const QString& path, MediaFileType type)
    {
        MediaFile made;
        made.name = QFileInfo(path).fileName();
        made.url = QUrl::fromLocalFile(path);
        made.fileType = type;
        return made;
    }
    // Writes over an earlier picture of the same name, which the cache test uses to change a file
    // behind the manager's back. The default size is portrait, so filling a landscape canvas has
    // to crop or stretch it.
    QString solidImage(const QString& name, QColor colour, QSize size = QSize(90, 160))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = folder.filePath(name);
        image.save(path, "PNG");
        return path;
    }
    // waitFor runs an event loop until the task ends, so steps that resume on this thread can
    // still run. A missing result becomes a null image of size 0 by 0, which fails the callers'
    // size checks instead of crashing.
    QImage thumbnail(MediaThumbnailManager& manager, const MediaFile& mediaFile)
    {
        auto made = QCoro::waitFor(manager.getThumbnail(mediaFile));
        return made.value_or(QImage());
    }
    static QColor centre(const QImage& image)
    {
        return image.pixelColor(image.width() / 2, image.height() / 2);
    }

    // Belongs to one test and is deleted with it, so file names may repeat between tests.
    QTemporaryDir folder;
};

TEST_F(MediaThumbnailManagerTest, VideoFramesKeepTheirShapeAndImagesFillTheCanvas)
{
    MediaThumbnailManager manager;
    const QImage landscape = thumbnail(manager, file(test::MediaFixture::h264Aac(), MediaFileType::video));
    // At 16:9 a width of 120 gives a height of 67.5, hence the tolerance of one pixel on the
    // height.
    EXPECT_EQ(landscape.width(), 120);
    EXPECT_NEAR(landscape.height(), 68, 1);

    const QString portraitClip = test::MediaFixture::make(QStringLiteral("portrait.mp4"),
        {"-f", "lavfi", "-i", "color=c=red:s=90x160:r=30:d=2", "-c:v", "libx264", "-pix_fmt", "yuv420p"});
    const QImage portrait = thumbnail(manager, file(portraitClip, MediaFileType::video));
    // Here the height is the limit: 90x160 scaled to 68 high is about 38 wide, with no bars added
    // to the sides.
    EXPECT_EQ(portrait.height(), 68);
    EXPECT_LT(portrait.width(), 68);
    // The clip went through a lossy codec, so red is only checked against a threshold; the PNG
    // below is lossless and can be compared exactly.
    EXPECT_GT(centre(portrait).red(), 200);

    const QImage image = thumbnail(manager, file(solidImage("portrait.png", Qt::blue), MediaFileType::image));
    EXPECT_EQ(image.size(), MediaThumbnailManager::thumbnailSize);
    EXPECT_EQ(centre(image), QColor(Qt::blue));
}

TEST_F(MediaThumbnailManagerTest, TenBitAndTurnedVideosAndTurnedPhotosStandUpright)
{
    MediaThumbnailManager manager;
    // Red on the left half, blue on the right.
    const QStringList halves {"-f", "lavfi", "-i", "color=c=red:s=160x90:r=30:d=1", "-f", "lavfi", "-i",
        "color=c=blue:s=80x90:r=30:d=1", "-filter_complex", "[0][1]overlay=x=80"};
    const QString plain = test::MediaFixture::make(
        QStringLiteral("plain.mp4"), halves + QStringList {"-c:v", "libx264", "-pix_fmt", "yuv420p"});
    // The turned clip is made from this one by copying its stream, so a failure here would spoil
    // that fixture as well.
    ASSERT_FALSE(plain.isEmpty());
    // A display matrix of a quarter turn, as a phone writes it: players show blue on top, red below.
    const QString turned = test::MediaFixture::make(
        QStringLiteral("turned.mp4"), {"-i", plain, "-c", "copy", "-metadata:s:v:0", "rotate=90"});
    const QString tenBit = test::MediaFixture::make(QStringLiteral("ten-bit.mp4"),
        halves + QStringList {"-c:v", "libx264", "-pix_fmt", "yuv420p10le", "-profile:v", "high10"});
    ASSERT_FALSE(turned.isEmpty());
    ASSERT_FALSE(tenBit.isEmpty());

    const QImage upright = thumbnail(manager, file(turned, MediaFileType::video));
    EXPECT_EQ(upright.height(), 68);
    EXPECT_LT(upright.width(), 68);
    // A quarter and three quarters of the height, 17 and 51 of 68, stay well clear of the colour
    // border at the middle.
    const QColor top = upright.pixelColor(upright.width() / 2, upright.height() / 4);
    const QColor bottom = upright.pixelColor(upright.width() / 2, upright.height() * 3 / 4);
    EXPECT_GT(top.blue(), 200);
    EXPECT_GT(bottom.red(), 200);

    const QImage deep = thumbnail(manager, file(tenBit, MediaFileType::video));
    EXPECT_EQ(deep.width(), 120);
    const QColor left = deep.pixelColor(deep.width() / 4, deep.height() / 2);
    const QColor right = deep.pixelColor(deep.width() * 3 / 4, deep.height() / 2);
    EXPECT_GT(left.red(), 200);
    // Low blue beside high red rules out a washed-out picture, which could pass the red check
    // alone.
    EXPECT_LT(left.blue(), 60);
    EXPECT_GT(right.blue(), 200);

    // A photo stored sideways with an EXIF orientation that turns it upright: red on top once turned.
    QImage stored(160, 90, QImage::Format_RGB32);
    stored.fill(Qt::blue);
    for (int y = 0; y < stored.height(); ++y)
        for (int x = 0; x < 80; ++x)
            stored.setPixelColor(x, y, Qt::red);
    const QString photo = folder.filePath("photo.jpg");
    {
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        ASSERT_TRUE(stored.save(&buffer, "JPEG", 95));
        // An EXIF block after the start marker: orientation 6, turn a quarter clockwise to show.
        const QByteArray exif = QByteArray::fromHex("ffe10022"
                                                    "457869660000"
                                                    "4d4d002a00000008"
                                                    "0001"
                                                    "011200030000000100060000"
                                                    "00000000");
        // The JPEG start marker takes two bytes, so offset 2 is directly behind it.
        jpeg.insert(2, exif);
        // Leaving this block closes the file and flushes it before the reader below opens it. The
        // name also hides the fixture's file() until then.
        QFile file(photo);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(jpeg);
    }
    {
        // QImageReader does not apply the orientation unless told to, so this proves that the
        // pixels lie sideways and that the tag is readable. Without it the tile checks could fail
        // because of a bad fixture.
        QImageReader raw(photo);
        ASSERT_EQ(raw.size(), QSize(160, 90)) << "the fixture keeps the picture as stored";
        ASSERT_EQ(raw.transformation(), QImageIOHandler::TransformationRotate90);
    }
    const QImage tile = thumbnail(manager, file(photo, MediaFileType::image));
    // Both probes share one column. In an unturned picture that column has a single colour, so the
    // two checks could not both pass.
    EXPECT_GT(tile.pixelColor(tile.width() / 2, tile.height() / 4).red(), 200);
    EXPECT_GT(tile.pixelColor(tile.width() / 2, tile.height() * 3 / 4).blue(), 200);
}

TEST_F(MediaThumbnailManagerTest, PlaceholdersOfAFolderOfUnreadableFilesAreDrawnOnTheMainThread)
{
    // Many at once, so that several workers fail together; each placeholder arrives whole.
    MediaThumbnailManager manager;
    // A QCoro task starts running when it is created, so all 16 requests are under way before the
    // first is waited for.
    std::vector<QCoro::Task<std::optional<QImage>>> pending;
    for (int index = 0; index < 16; ++index) {
        const QString path = folder.filePath(QStringLiteral("broken%1.mp4").arg(index));
        ASSERT_TRUE(QFile::copy(test::MediaFixture::garbage(), path));
        // Odd files are asked for as video and even ones as image, so both kinds of failure
        // overlap.
        pending.push_back(
            manager.getThumbnail(file(path, index % 2 ? MediaFileType::video : MediaFileType::image)));
    }
    for (auto& task : pending) {
        const auto placeholder = QCoro::waitFor(std::move(task));
        ASSERT_TRUE(placeholder);
        EXPECT_EQ(placeholder->size(), MediaThumbnailManager::thumbnailSize);
    }
}

TEST_F(MediaThumbnailManagerTest, AStillTooLargeToDecodeWholeIsDecodedSmallAndAPipeHoldsNoPoolThread)
{
    MediaThumbnailManager manager;
    const test::TightImageDecodeLimit limit;
    const QString large = folder.filePath(QStringLiteral("large.jpg"));
    ASSERT_TRUE(test::TightImageDecodeLimit::saveOverTheLimit(large, Qt::red));
    EXPECT_GT(centre(thumbnail(manager, file(large, MediaFileType::image))).red(), 200);

    for (const auto& entry : test::plantHostileEntries(folder.path())) {
        // Names the entry in any failure inside the loop.
        SCOPED_TRACE(entry.what.toStdString());
        EXPECT_EQ(thumbnail(manager, file(entry.path, MediaFileType::image)).size(),
            MediaThumbnailManager::thumbnailSize);
    }
    // waitForDone returns false if a worker is still busy after 60 seconds, so a thread stuck on
    // opening a pipe fails the test rather than hanging it.
    EXPECT_TRUE(tessaroy::platform::workerPool().waitForDone(60'000));
}

TEST_F(MediaThumbnailManagerTest, AFailedThumbnailIsRetriedAndAGoodOneIsServedFromTheCache)
{
    MediaThumbnailManager manager;
    const QString path = folder.filePath("clip.mp4");
    ASSERT_TRUE(QFile::copy(test::MediaFixture::garbage(), path));
    const MediaFile clip = file(path, MediaFileType::video);
    const QImage placeholder = thumbnail(manager, clip);
    EXPECT_EQ(placeholder.size(), MediaThumbnailManager::thumbnailSize);

    // The file is replaced by a good one: asking again reads it.
    ASSERT_TRUE(QFile::remove(path));
    // QFile::copy does not overwrite, so the old file has to be removed first.
    ASSERT_TRUE(QFile::copy(test::MediaFixture::h264Aac(), path));
    const QImage frame = thumbnail(manager, clip);
    EXPECT_NE(frame, placeholder);

    // Cached now: the file is not read again.
    ASSERT_TRUE(QFile::remove(path));
    // With the file gone, a fresh read could only give the placeholder, so an equal frame must
    // come from the cache.
    EXPECT_EQ(thumbnail(manager, clip), frame);
    manager.removeThumbnail(clip);
    // Dropping the entry forces a new read, which now fails. The comparison also needs the
    // placeholder to be drawn identically each time.
    EXPECT_EQ(thumbnail(manager, clip), placeholder);
}

TEST_F(MediaThumbnailManagerTest, TheCacheDropsTheLeastRecentlyUsedThumbnail)
{
    // Room for two thumbnails, so the third picture has to push one out.
    MediaThumbnailManager manager(2);
    const MediaFile first = file(solidImage("first.png", Qt::red), MediaFileType::image);
    const MediaFile second = file(solidImage("second.png", Qt::green), MediaFileType::image);
    const MediaFile third = file(solidImage("third.png", Qt::blue), MediaFileType::image);
    thumbnail(manager, first);
    thumbnail(manager, second);
    thumbnail(manager, first); // first is now the most recently used
    thumbnail(manager, third); // drops second

    // Repainting every file on disk shows which thumbnails still come from the
    // cache.
    for (const auto* mediaFile : {&first, &second, &third})
        solidImage(QFileInfo(mediaFile->url.toLocalFile()).fileName(), Qt::white);
    // The second file is asked for last: loading it again fills a place in the cache and would
    // push out one of the two still to be checked. White means read again from disk, the old
    // colour means cached.
    EXPECT_EQ(centre(thumbnail(manager, first)), QColor(Qt::red));
    EXPECT_EQ(centre(thumbnail(manager, third)), QColor(Qt::blue));
    EXPECT_EQ(centre(thumbnail(manager, second)), QColor(Qt::white));
}

TEST_F(MediaThumbnailManagerTest, AudioAndRemoteFilesGetThePlaceholderOfTheirKind)
{
    MediaThumbnailManager manager;
    const QImage audio = thumbnail(manager, file(test::MediaFixture::audioOnly(), MediaFileType::audio));
    EXPECT_EQ(audio.size(), MediaThumbnailManager::thumbnailSize);
    // The empty path is only a start; the next line gives the entry its remote address while the
    // type stays video.
    MediaFile remote = file(QString(), MediaFileType::video);
    remote.url = QUrl(QStringLiteral("https://example.com/clip.mp4"));
    const QImage video = thumbnail(manager, remote);
    EXPECT_EQ(video.size(), MediaThumbnailManager::thumbnailSize);
    // Both have the same size, so only their pixels can show that each kind has its own
    // placeholder.
    EXPECT_NE(audio, video);
}

} // namespace
