/*
 * Checks how the thumbnail view gets from its placeholder to a picture that is read on the shared
 * worker pool. A result needs two steps: the pool has to finish and the event loop has to deliver,
 * so the tests first wait for the pool and then spin briefly. Covered are a readable picture, a
 * view destroyed early, and paths that give no picture. The last test also draws the placeholder
 * and checks its colour.
 */
#include "Views/Hub/ThumbnailView.h"
#include "Platform/Runtime/WorkerPool.h"
#include "Support/EventLoop.h"
#include "Support/HostileEntries.h"
#include "Views/Hub/HubLabel.h"
#include "Views/Style/TahoeDesign.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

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

// Uses EXPECT_TRUE because ASSERT_TRUE returns without a value and cannot stand in a function that
// returns one. The file closes on return, so the view finds it complete.
QString savedPicture(const QTemporaryDir& folder)
{
    const QString path = folder.filePath(QStringLiteral("project.png"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(png({64, 36}));
    return path;
}

} // namespace

TEST(ThumbnailView, ShowsThePictureOnceRead)
{
    const QTemporaryDir folder;
    views::ThumbnailView view(savedPicture(folder), views::ThumbnailView::Form::card);
    EXPECT_TRUE(spinUntil([&] { return !view.showsPlaceholder(); }));
}

TEST(ThumbnailView, APictureArrivingAfterItsViewIsDropped)
{
    const QTemporaryDir folder;
    auto view = std::make_unique<views::ThumbnailView>(savedPicture(folder), views::ThumbnailView::Form::row);
    // The view goes straight after it is made, when its read may still be queued or running.
    // Waiting for the pool and then spinning gives a late result the chance to arrive; the test
    // passes if nothing reaches for the destroyed view.
    view.reset();
    EXPECT_TRUE(tessaroy::platform::workerPool().waitForDone(60'000));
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
    // The nullopt entry is a project without a thumbnail path, which has to look the same as one
    // whose file cannot be read.
    std::vector<std::optional<QString>> unreadable {path, std::nullopt};
    // A pipe a bundle may hold in its place would hold a thread of the shared pool for good if waited on.
    for (const auto& entry : test::plantHostileEntries(folder.path()))
        unreadable.emplace_back(entry.path);
    for (const std::optional<QString>& thumbnailPath : unreadable) {
        views::ThumbnailView view(thumbnailPath, views::ThumbnailView::Form::card);
        // The wait is bounded at 60 s and returns false when a thread is still busy, so a read
        // stuck on a pipe fails here instead of hanging the test.
        EXPECT_TRUE(tessaroy::platform::workerPool().waitForDone(60'000));
        test::spinFor(std::chrono::milliseconds(20));
        EXPECT_TRUE(view.showsPlaceholder());
    }
    // The placeholder lies on the secondary colour at a fifth.
    views::ThumbnailView view(std::nullopt, views::ThumbnailView::Form::card);
    view.resize(160, 90);
    QImage drawn(view.size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    // Empty render flags leave out the window background and the children, so the transparent
    // image receives only what the view itself paints.
    view.render(&drawn, {}, QRegion(), QWidget::RenderFlags());
    const QColor seen = drawn.pixelColor(80, 2);
    const QColor wanted = views::TahoeDesign::withOpacity(views::HubLabel::secondaryColour(), 0.2);
    // Premultiplied storage rounds the colour: at an alpha of 51, a fifth of 255, one stored step
    // is worth 5 in the colour read back, so rounding alone can shift red by 2 or 3.
    EXPECT_NEAR(seen.alpha(), wanted.alpha(), 2);
    EXPECT_NEAR(seen.red(), wanted.red(), 3);
}
