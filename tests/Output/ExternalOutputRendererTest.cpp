#include "Output/ExternalOutputRenderer.h"

#include "FakeDisplayProvider.h"

#include "Production/CompositedFrameBroadcast.h"
#include "Video/fake/ManualDisplayTickSource.h"

#include <gtest/gtest.h>

#include <set>

using tessaroy::output::ExternalOutputRenderer;

namespace {

const QSize outputSize(64, 36);

// As the output window: keeps only the newest picture it was shown.
class NewestOnlySurface final : public tessaroy::output::OutputSurface {
public:
    QSize pixelSize() const override { return outputSize; }
    void present(QImage picture) override
    {
        shown_ = std::move(picture);
        shownBytes.insert(shown_.constBits());
    }
    std::set<const uchar*> shownBytes;

private:
    QImage shown_;
};

QRgb colourOf(int index)
{
    return QColor::fromHsv((index * 47) % 360, 255, 255).rgb();
}

// Publishes `count` pictures of different colours, one per tick.
void showPictures(tessaroy::output::OutputSurface& surface, int count)
{
    tessaroy::production::CompositedFrameBroadcast program;
    auto ticks = std::make_unique<tessaroy::video::ManualDisplayTickSource>();
    tessaroy::video::ManualDisplayTickSource& clock = *ticks;
    ExternalOutputRenderer renderer(program.openReader(), surface, outputSize, std::move(ticks));
    renderer.start();
    for (int index = 0; index < count; ++index) {
        QImage picture(160, 90, QImage::Format_ARGB32_Premultiplied);
        picture.fill(colourOf(index));
        program.publish({*tessaroy::platform::Texture::fromImage(picture), 0, std::uint64_t(index + 1)});
        clock.tick(std::uint64_t(index + 1));
    }
    ASSERT_EQ(renderer.drawnFrameCount(), std::uint64_t(count));
}

// The renderer draws into the same few pictures again: never into one its surface still holds.
TEST(ExternalOutputRendererTest, ReusesItsPicturesButNeverOneTheSurfaceStillHolds)
{
    tessaroy::output::test::FakeSurface keepsAll(outputSize);
    showPictures(keepsAll, 5);
    const std::vector<QImage> kept = keepsAll.pictures();
    ASSERT_EQ(kept.size(), 5u);
    for (std::size_t index = 0; index < kept.size(); ++index)
        EXPECT_EQ(kept[index].pixel(32, 18), colourOf(int(index))) << "picture " << index;

    NewestOnlySurface newestOnly;
    showPictures(newestOnly, 6);
    EXPECT_LE(newestOnly.shownBytes.size(), 2u) << "a new picture was made per frame";
}

} // namespace
