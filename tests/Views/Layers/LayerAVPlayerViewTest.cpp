/*
 * Plays a real clip in the layer's player view and follows its audio tap in the layer manager. The
 * tap is registered under the layer's id as soon as the view is made, and it is the manager's
 * removeLayer that ends it, not the view's destruction. A file that cannot be played has to bring
 * up the error text.
 */
#include "Platform/Media/MediaFixture.h"
#include "Support/EventLoop.h"

#include "Views/Layers/LayerAVPlayerView.h"

#include <QLabel>
#include <gtest/gtest.h>

using namespace tessaroy;

TEST(LayerAVPlayerView, PlaysTheLayersMovieAndHandsItsAudioTapToTheManager)
{
    production::LayerStackManager layerManager;
    const QUuid layerID = QUuid::createUuid();
    const QString clip = test::MediaFixture::h264Aac();
    ASSERT_FALSE(clip.isEmpty());
    {
        views::LayerAVPlayerView view(QUrl::fromLocalFile(clip), layerID, {true, true, true}, layerManager);
        view.resize(320, 180);
        view.show();
        EXPECT_TRUE(layerManager.pipAudioTap(layerID));
        EXPECT_TRUE(view.player()->isMuted());
        EXPECT_TRUE(view.player()->loops());
        ASSERT_TRUE(test::spinUntil(
            [&] { return view.player()->status() == platform::MediaPlayerStatus::readyToPlay; }));
        EXPECT_TRUE(view.errorText()->isHidden());
        // Unmutes the running player without making the view again.
        view.applyOptions(false, true);
        EXPECT_FALSE(view.player()->isMuted());
    }
    // The tap outlives the view until the layer goes.
    EXPECT_TRUE(layerManager.pipAudioTap(layerID));
    layerManager.removeLayer(layerID);
    EXPECT_FALSE(layerManager.pipAudioTap(layerID));

    views::LayerAVPlayerView broken(
        QUrl::fromLocalFile(test::MediaFixture::garbage()), layerID, {}, layerManager);
    ASSERT_TRUE(test::spinUntil([&] { return !broken.errorText()->isHidden(); }));
    EXPECT_FALSE(broken.errorText()->text().isEmpty());
}
