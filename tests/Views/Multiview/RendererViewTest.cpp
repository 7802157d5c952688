// The renderer host views: the role chosen when made, blur settings that reach that role's renderer on
// every update, and frames drawn by the role's renderer on the display tick, painted by the view.
#include "Views/Multiview/RendererView.h"
#include "Views/Multiview/RendererViewContainer.h"

#include "Views/Monitor/MonitorVideoView.h"

#include "Support/EventLoop.h"
#include "Video/PreviewRendererKernels.h"
#include "Video/fake/ManualDisplayTickSource.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace tessaroy;
using namespace std::chrono_literals;

namespace {

struct RendererViewTest : ::testing::Test {
    video::ManualDisplayTickSource* ticks = new video::ManualDisplayTickSource;
    video::DisplayLinkHub displayLink {std::unique_ptr<video::DisplayTickSource>(ticks)};
    std::uint64_t hostTime = 1'000'000'000;

    // Display refreshes until the view has painted `frames` more of its renderer's frames.
    bool paints(views::RendererView& view, std::uint64_t frames)
    {
        const auto before = view.picture()->layer()->presentedCount();
        return test::spinUntil([&] {
            hostTime += 1'000'000'000 / 60;
            ticks->tick(hostTime);
            test::spinFor(2ms);
            return view.picture()->layer()->presentedCount() >= before + frames;
        });
    }
};

TEST_F(RendererViewTest, TheRoleIsFixedAndBlurSettingsReachItsRenderer)
{
    for (bool isPreview : {true, false}) {
        views::RendererViewContainer view(isPreview, 0.25f, true, nullptr, displayLink);
        EXPECT_EQ(view.isPreview(), isPreview);
        ASSERT_EQ(view.previewRenderer() != nullptr, isPreview);
        ASSERT_EQ(view.mainRenderer() != nullptr, !isPreview);
        const auto blur = [&] {
            return isPreview
                ? std::pair {view.previewRenderer()->blurEnabled(), view.previewRenderer()->blurAmount()}
                : std::pair {view.mainRenderer()->blurEnabled(), view.mainRenderer()->blurAmount()};
        };
        EXPECT_EQ(blur(), std::pair(true, 0.25f));
        view.setBlur(false, 0.75f);
        EXPECT_EQ(blur(), std::pair(false, 0.75f)) << isPreview;
    }
}

TEST_F(RendererViewTest, EachRoleDrawsOnTheDisplayTick)
{
    views::RendererView main(false, 0, false, nullptr, displayLink);
    main.resize(160, 90);
    main.show();
    // Two frames: the first one painted may still be the surface's empty start.
    ASSERT_TRUE(paints(main, 2));
    const QImage cleared = main.grab().toImage();
    EXPECT_EQ(qGray(cleared.pixel(80, 45)), 0);
    EXPECT_EQ(main.picture()->preferredFramesPerSecond(), views::RendererView::framesPerSecond);

    // Registered where the application starts.
    video::PreviewRendererKernels::registerKernels();
    views::RendererView preview(true, 0, false, nullptr, displayLink);
    preview.resize(160, 90);
    preview.show();
    ASSERT_TRUE(preview.previewRenderer()->hasPipeline());
    // The view paints what the renderer drew by an earlier tick.
    const auto litPixels = [&] {
        const QImage shot = preview.grab().toImage();
        int lit = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                lit += qGray(shot.pixel(x, y)) > 40 ? 1 : 0;
        return lit;
    };
    EXPECT_TRUE(test::spinUntil([&] { return paints(preview, 1) && litPixels() > 160 * 90 / 10; }))
        << "no triangle drawn";
}

} // namespace
