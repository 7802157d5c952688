#include "Production/MediaThumbnailManager.h"
#include "Platform/Media/MediaFixture.h"
#include "Support/EventLoop.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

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
    QString solidImage(const QString& name, QColor colour, QSize size = QSize(90, 160))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = folder.filePath(name);
        image.save(path, "PNG");
        return path;
    }
    QImage thumbnail(MediaThumbnailManager& manager, const MediaFile& mediaFile)
    {
        auto made = QCoro::waitFor(manager.getThumbnail(mediaFile));
        return made.value_or(QImage());
    }
    static QColor centre(const QImage& image)
    {
        return image.pixelColor(image.width() / 2, image.height() / 2);
    }

    QTemporaryDir folder;
};

TEST_F(MediaThumbnailManagerTest, VideoFramesKeepTheirShapeAndImagesFillTheCanvas)
{
    MediaThumbnailManager manager;
    const QImage landscape = thumbnail(manager, file(test::MediaFixture::h264Aac(), MediaFileType::video));
    EXPECT_EQ(landscape.width(), 120);
    EXPECT_NEAR(landscape.height(), 68, 1);

    const QString portraitClip = test::MediaFixture::make(QStringLiteral("portrait.mp4"),
        {"-f", "lavfi", "-i", "color=c=red:s=90x160:r=30:d=2", "-c:v", "libx264", "-pix_fmt", "yuv420p"});
    const QImage portrait = thumbnail(manager, file(portraitClip, MediaFileType::video));
    EXPECT_EQ(portrait.height(), 68);
    EXPECT_LT(portrait.width(), 68);
    EXPECT_GT(centre(portrait).red(), 200);

    const QImage image = thumbnail(manager, file(solidImage("portrait.png", Qt::blue), MediaFileType::image));
    EXPECT_EQ(image.size(), MediaThumbnailManager::thumbnailSize);
    EXPECT_EQ(centre(image), QColor(Qt::blue));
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
    ASSERT_TRUE(QFile::copy(test::MediaFixture::h264Aac(), path));
    const QImage frame = thumbnail(manager, clip);
    EXPECT_NE(frame, placeholder);

    // Cached now: the file is not read again.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(thumbnail(manager, clip), frame);
    manager.removeThumbnail(clip);
    EXPECT_EQ(thumbnail(manager, clip), placeholder);
}

TEST_F(MediaThumbnailManagerTest, TheCacheDropsTheLeastRecentlyUsedThumbnail)
{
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
    EXPECT_EQ(centre(thumbnail(manager, first)), QColor(Qt::red));
    EXPECT_EQ(centre(thumbnail(manager, third)), QColor(Qt::blue));
    EXPECT_EQ(centre(thumbnail(manager, second)), QColor(Qt::white));
}

TEST_F(MediaThumbnailManagerTest, AudioAndRemoteFilesGetThePlaceholderOfTheirKind)
{
    MediaThumbnailManager manager;
    const QImage audio = thumbnail(manager, file(test::MediaFixture::audioOnly(), MediaFileType::audio));
    EXPECT_EQ(audio.size(), MediaThumbnailManager::thumbnailSize);
    MediaFile remote = file(QString(), MediaFileType::video);
    remote.url = QUrl(QStringLiteral("https://example.com/clip.mp4"));
    const QImage video = thumbnail(manager, remote);
    EXPECT_EQ(video.size(), MediaThumbnailManager::thumbnailSize);
    EXPECT_NE(audio, video);
}

} // namespace
