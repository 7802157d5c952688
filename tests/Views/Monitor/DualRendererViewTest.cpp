// The renderer stand-in paints its clear colour whatever its bus, and says so when there is no device.
#include "Views/Monitor/DualRendererView.h"

#include <gtest/gtest.h>

using namespace tessaroy;

TEST(DualRendererView, PaintsItsClearColourOrSaysThereIsNoDevice)
{
    for (bool isPreview : {true, false}) {
        views::DualRendererView view(isPreview);
        view.resize(40, 30);
        const QImage painted = view.grab().toImage();
        EXPECT_EQ(painted.pixelColor(20, 15).rgb(), views::DualRendererView::clearColor.rgb()) << isPreview;
    }
    views::DualRendererView withoutDevice(true, nullptr, nullptr);
    EXPECT_FALSE(withoutDevice.hasDevice());
    EXPECT_EQ(withoutDevice.accessibleName(), views::DualRendererView::unsupportedText);
}
