#include "Views/Hub/ThumbnailView.h"
#include "Support/EventLoop.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>

using namespace tessaroy;
using test::spinUntil;

namespace {

QByteArray png(QSize size)
{
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// A thumbnail path that blocks its reader until the test writes the picture into it: a read
// on the hub's thread would hang the test.
struct SlowThumbnail {
    SlowThumbnail() { EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); }

    void arrive(const QByteArray& bytes) const
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("project.png"));
};

} // namespace

TEST(ThumbnailView, LoadsThePictureOffTheHubsThread)
{
    const SlowThumbnail thumbnail;
    views::ThumbnailView view(thumbnail.path, views::ThumbnailView::Form::card);
    EXPECT_TRUE(view.showsPlaceholder());
    thumbnail.arrive(png({64, 36}));
    EXPECT_TRUE(spinUntil([&] { return !view.showsPlaceholder(); }));
}

TEST(ThumbnailView, APictureArrivingAfterItsViewIsDropped)
{
    const SlowThumbnail thumbnail;
    auto view = std::make_unique<views::ThumbnailView>(thumbnail.path, views::ThumbnailView::Form::row);
    view.reset();
    thumbnail.arrive(png({64, 36}));
    test::spinFor(std::chrono::milliseconds(100));
}

TEST(ThumbnailView, AFileThatIsNoPictureKeepsThePlaceholder)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("project.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    for (const std::optional<QString>& thumbnailPath : {std::optional(path), std::optional<QString>()}) {
        views::ThumbnailView view(thumbnailPath, views::ThumbnailView::Form::card);
        test::spinFor(std::chrono::milliseconds(100));
        EXPECT_TRUE(view.showsPlaceholder());
    }
}
