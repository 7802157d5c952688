#include "Production/LayerImageCache.h"
#include "Support/EventLoop.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using namespace tessaroy;
using production::LayerImageCache;

namespace {

// The real decoder, counting its reads and noting whether any ran on the main thread.
struct CountedDecodes {
    std::atomic<int> reads {0};
    std::atomic<bool> onMainThread {false};

    LayerImageCache::Decoder decoder()
    {
        return [this](const QString& path, QSize fitInside) {
            ++reads;
            if (QThread::currentThread() == QCoreApplication::instance()->thread())
                onMainThread = true;
            return LayerImageCache::decodeFitting(path, fitInside);
        };
    }
};

QString savedImage(const QTemporaryDir& folder, const QString& name, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::green);
    const QString path = folder.filePath(name);
    image.save(path, "PNG");
    return path;
}

} // namespace

TEST(LayerImageCacheTest, DecodesOnceOffTheMainThreadAndRemembersFailures)
{
    QTemporaryDir folder;
    const QString large = savedImage(folder, QStringLiteral("large.png"), {3840, 2160});
    const QString tall = savedImage(folder, QStringLiteral("tall.png"), {1000, 4000});
    const QString damaged = folder.filePath(QStringLiteral("damaged.png"));
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\x89PNG\r\n\x1a\n not a picture");
    }
    const QString missing = folder.filePath(QStringLiteral("missing.png"));

    CountedDecodes decodes;
    LayerImageCache cache(decodes.decoder());
    const auto url = [](const QString& path) { return QUrl::fromLocalFile(path); };
    // The first look finds nothing to draw yet, whatever the file.
    for (const QString& path : {large, tall, damaged, missing}) {
        const auto first = cache.image(url(path));
        EXPECT_FALSE(first.picture);
        EXPECT_FALSE(first.failed);
    }
    ASSERT_TRUE(test::spinUntil([&] {
        return cache.image(url(large)).picture && cache.image(url(tall)).picture
            && cache.image(url(damaged)).failed && cache.image(url(missing)).failed;
    }));
    // Many ticks later, each file has still been read only once.
    for (int tick = 0; tick < 60; ++tick)
        for (const QString& path : {large, tall, damaged, missing})
            cache.image(url(path));
    test::spinFor(std::chrono::milliseconds(20));
    EXPECT_EQ(decodes.reads, 4);
    EXPECT_FALSE(decodes.onMainThread);

    // Pictures are kept no larger than the frame they are drawn into.
    const auto largeTexture = cache.image(url(large)).picture->texture;
    EXPECT_EQ(largeTexture->width(), 1920);
    EXPECT_EQ(largeTexture->height(), 1080);
    const auto tallTexture = cache.image(url(tall)).picture->texture;
    EXPECT_EQ(tallTexture->height(), 1080);
    EXPECT_EQ(tallTexture->width(), 270);

    EXPECT_TRUE(cache.image(QUrl(QStringLiteral("https://example.com/a.png"))).failed);
}

TEST(LayerImageCacheTest, KeepsWithinItsBoundDroppingTheLeastRecentlyShown)
{
    QTemporaryDir folder;
    // 400 x 400 x 4 bytes each; room for two.
    const std::size_t pictureBytes = 400 * 400 * 4;
    CountedDecodes decodes;
    LayerImageCache cache(decodes.decoder(), pictureBytes * 2 + pictureBytes / 2);
    std::vector<QUrl> urls;
    for (int index = 0; index < 3; ++index)
        urls.push_back(
            QUrl::fromLocalFile(savedImage(folder, QStringLiteral("picture%1.png").arg(index), {400, 400})));

    const auto decoded = [&](const QUrl& url) {
        return test::spinUntil([&] { return cache.image(url).picture.has_value(); });
    };
    ASSERT_TRUE(decoded(urls[0]));
    ASSERT_TRUE(decoded(urls[1]));
    // The first is shown again, so the second is the one the third pushes out.
    ASSERT_TRUE(cache.image(urls[0]).picture);
    ASSERT_TRUE(decoded(urls[2]));
    EXPECT_LE(cache.storedBytes(), pictureBytes * 2 + pictureBytes / 2);
    EXPECT_TRUE(cache.image(urls[0]).picture);
    EXPECT_TRUE(cache.image(urls[2]).picture);
    EXPECT_EQ(decodes.reads, 3);
    // The dropped picture is decoded again when it is shown again.
    EXPECT_FALSE(cache.image(urls[1]).picture);
    ASSERT_TRUE(decoded(urls[1]));
    EXPECT_EQ(decodes.reads, 4);
}
