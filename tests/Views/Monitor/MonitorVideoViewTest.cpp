#include "Views/Monitor/MonitorVideoView.h"

#include "Platform/Gfx/Device.h"
#include "Support/EventLoop.h"
#include "Video/DisplayLinkHub.h"
#include "Video/fake/ManualDisplayTickSource.h"

#include <gtest/gtest.h>

#include <QImage>

#include <atomic>
#include <chrono>
#include <cstdlib>

using namespace tessaroy;
using namespace std::chrono_literals;

namespace {

constexpr std::uint32_t red = 0xffff0000u;
constexpr std::uint32_t green = 0xff00ff00u;
constexpr std::uint32_t blue = 0xff0000ffu;
constexpr std::uint32_t white = 0xffffffffu;
constexpr std::uint32_t black = 0xff000000u;

// Quadrants top-left red, top-right green, bottom-left blue, bottom-right white: a flip or a mirror shows.
platform::SharedTexture quadrants(int side)
{
    auto texture = platform::Device::systemDefault()
                       ->makeTexture({side, side, platform::PixelFormat::bgra8Unorm,
                           platform::TextureUsage::shaderRead, "quadrants"})
                       .value();
    for (int y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(texture->mutableRow(y));
        for (int x = 0; x < side; ++x)
            row[x] = y < side / 2 ? (x < side / 2 ? red : green) : (x < side / 2 ? blue : white);
    }
    return texture;
}

bool near(QRgb actual, std::uint32_t expected)
{
    for (int shift : {0, 8, 16, 24})
        if (std::abs(int((actual >> shift) & 0xff) - int((expected >> shift) & 0xff)) > 2)
            return false;
    return true;
}

struct MonitorVideoViewTest : ::testing::Test {
    video::ManualDisplayTickSource* ticks = new video::ManualDisplayTickSource;
    video::DisplayLinkHub displayLink {std::unique_ptr<video::DisplayTickSource>(ticks)};
    std::uint64_t hostTime = 1'000'000'000;
    views::MonitorVideoView view {nullptr, displayLink};

    // One display refresh at 60 Hz.
    void tick()
    {
        hostTime += 1'000'000'000 / 60;
        ticks->tick(hostTime);
    }

    // Every draw asks the supplier once, so the pictures asked for count the draws begun.
    std::atomic<std::uint64_t> drawsBegun = 0;
    void supply(platform::SharedTexture picture)
    {
        view.setTextureSupplier([this, picture] {
            ++drawsBegun;
            return picture;
        });
    }

    // A frame of a draw that began after the call: one begun earlier, with the picture supplied
    // before, may still be on its way.
    QImage nextFrame()
    {
        const auto before = drawsBegun.load();
        EXPECT_TRUE(test::spinUntil([&] {
            tick();
            test::spinFor(2ms);
            return drawsBegun > before;
        }));
        const auto begun = drawsBegun.load();
        EXPECT_TRUE(test::spinUntil([&] { return view.layer()->presentedCount() >= begun; }));
        return view.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    }
};

TEST_F(MonitorVideoViewTest, PaintsTheSupplierPictureFittedOnBlackThenBlackWithoutOne)
{
    ASSERT_NE(view.renderer(), nullptr);
    view.resize(200, 100);
    view.setPreferredFramesPerSecond(30);
    const auto picture = quadrants(200);
    supply(picture);
    view.show();

    // A square picture in a 2:1 view: a 100 x 100 box centred, bars left and right.
    QImage frame = nextFrame();
    ASSERT_EQ(frame.size(), QSize(200, 100));
    EXPECT_TRUE(near(frame.pixel(60, 10), red));
    EXPECT_TRUE(near(frame.pixel(140, 10), green));
    EXPECT_TRUE(near(frame.pixel(60, 90), blue));
    EXPECT_TRUE(near(frame.pixel(140, 90), white));
    for (QPoint bar : {QPoint(0, 0), QPoint(49, 50), QPoint(150, 50), QPoint(199, 99)})
        EXPECT_EQ(frame.pixel(bar), black) << bar.x() << "," << bar.y();

    supply(nullptr);
    frame = nextFrame();
    for (QPoint point : {QPoint(0, 0), QPoint(100, 50), QPoint(199, 99)})
        EXPECT_EQ(frame.pixel(point), black);

    supply(picture);
    frame = nextFrame();
    EXPECT_TRUE(near(frame.pixel(60, 10), red));
}

TEST_F(MonitorVideoViewTest, FollowsTheWidgetSizeInDevicePixels)
{
    view.resize(160, 90);
    supply(quadrants(64));
    view.show();
    nextFrame();
    view.resize(90, 160);
    // A frame drawn before the resize may still be on its way.
    QImage frame = nextFrame();
    for (int more = 0; more < 3 && view.layer()->presentedDrawable()->width() != 90; ++more)
        frame = nextFrame();
    EXPECT_EQ(view.layer()->presentedDrawable()->width(), 90);
    EXPECT_EQ(view.layer()->presentedDrawable()->height(), 160);
    // A square in a tall view: bars above and below.
    EXPECT_EQ(frame.pixel(45, 10), black);
    EXPECT_TRUE(near(frame.pixel(20, 60), red));
    EXPECT_TRUE(near(frame.pixel(70, 100), white));
}

TEST_F(MonitorVideoViewTest, MonitorsDrawOnTheSharedDisplayTickAtTheirOwnRate)
{
    const auto picture = quadrants(64);
    views::MonitorVideoView second {nullptr, displayLink};
    for (auto* monitor : {&view, &second}) {
        monitor->resize(64, 36);
        monitor->setTextureSupplier([picture] { return picture; });
    }
    EXPECT_EQ(displayLink.clientCount(), 0u);
    view.setPreferredFramesPerSecond(60);
    second.setPreferredFramesPerSecond(30);
    view.show();
    second.show();
    // Each joins the tick with its first paint.
    ASSERT_TRUE(test::spinUntil([&] { return displayLink.clientCount() == 2u; }));

    // No tick, no frame: the monitors keep no timer of their own.
    test::spinFor(50ms);
    EXPECT_EQ(view.layer()->presentedCount(), 0u);
    EXPECT_EQ(second.layer()->presentedCount(), 0u);

    // Twelve refreshes at 60 Hz: the 60 fps monitor draws on each, the 30 fps one on every second.
    // Each refresh's draws are seen out before the next, so a loaded machine skips none.
    for (std::uint64_t refresh = 0; refresh < 12; ++refresh) {
        tick();
        ASSERT_TRUE(test::spinUntil([&] {
            return view.layer()->presentedCount() == refresh + 1
                && second.layer()->presentedCount() == refresh / 2 + 1;
        })) << "refresh "
            << refresh;
    }
    test::spinFor(20ms);
    EXPECT_EQ(view.layer()->presentedCount(), 12u);
    EXPECT_EQ(second.layer()->presentedCount(), 6u);

    second.hide();
    EXPECT_EQ(displayLink.clientCount(), 1u);
}

TEST_F(MonitorVideoViewTest, AMonitorDrawsOnlyOncePaintedOnScreen)
{
    QWidget page;
    page.resize(64, 36);
    views::MonitorVideoView held {&page, displayLink};
    held.resize(64, 36);
    std::atomic<int> asked = 0;
    held.setTextureSupplier([&asked] {
        ++asked;
        return quadrants(16);
    });
    page.setUpdatesEnabled(false);
    page.show();
    for (int refresh = 0; refresh < 3; ++refresh) {
        tick();
        test::spinFor(20ms);
    }
    EXPECT_EQ(displayLink.clientCount(), 0u);
    EXPECT_EQ(asked, 0);

    page.setUpdatesEnabled(true);
    ASSERT_TRUE(test::spinUntil([&] { return displayLink.clientCount() == 1u; }));
    ASSERT_TRUE(test::spinUntil([&] {
        tick();
        test::spinFor(2ms);
        return held.layer()->presentedCount() > 0;
    }));
    EXPECT_GT(asked, 0);

    // Hidden, then painted into a picture (as a page is grabbed while it fades out): no frames.
    page.hide();
    EXPECT_EQ(displayLink.clientCount(), 0u);
    page.grab();
    test::spinFor(20ms);
    EXPECT_EQ(displayLink.clientCount(), 0u);
}

} // namespace
