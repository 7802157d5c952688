// A monitor whose renderer cannot be made (no video device) logs why and says so on its black picture,
// so an operator does not take it for a black source.
#include "Views/Monitor/MonitorVideoView.h"

#include "Platform/Log/LogCapture.h"
#include "Video/DisplayLinkHub.h"
#include "Video/fake/ManualDisplayTickSource.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace tessaroy;

TEST(MonitorVideoViewFailure, ANonexistentRendererIsLoggedAndShown)
{
    platform::LogCapture log;
    video::DisplayLinkHub hub {std::make_unique<video::ManualDisplayTickSource>()};
    views::MonitorVideoView view(nullptr, hub, nullptr);
    EXPECT_FALSE(view.renderer());
    EXPECT_TRUE(log.contains(u"The monitor cannot show video"));

    view.resize(320, 180);
    const QImage shot = view.grab().toImage();
    int lit = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            lit += qGray(shot.pixel(x, y)) > 60 ? 1 : 0;
    EXPECT_GT(lit, 20) << "the failure is not shown";
    EXPECT_EQ(qGray(shot.pixel(2, 2)), 0);
    // Updates neither fail nor make a renderer.
    view.setTextureSupplier([] { return platform::SharedTexture(); });
    EXPECT_FALSE(view.renderer());
}
