/*
 * Covers the movie view of a layer: its player, the audio tap it registers with the layer manager,
 * its error text, and what an options update does once the movie has ended. Updates normally
 * adjust the current player. Only for a movie that does not loop and has reached its end does an
 * update put in a new player with a new tap, so the tests compare players and taps before and
 * after.
 */
#include "Platform/Media/MediaFixture.h"
#include "Support/EventLoop.h"

#include "Views/Layers/LayerMovieView.h"
#include "Views/Style/TahoeDesign.h"

#include <QLabel>
#include <QPixmap>
#include <gtest/gtest.h>

using namespace tessaroy;

TEST(LayerMovieView, PlaysTheLayersMovieAndHandsItsAudioTapToTheManager)
{
    production::LayerStackManager layerManager;
    const QUuid layerID = QUuid::createUuid();
    const QString clip = test::MediaFixture::h264Aac();
    ASSERT_FALSE(clip.isEmpty());
    {
        views::LayerMovieView view(QUrl::fromLocalFile(clip), layerID, {true, true, true}, layerManager);
        view.resize(320, 180);
        view.show();
        EXPECT_TRUE(layerManager.pipAudioTap(layerID));
        EXPECT_TRUE(view.player()->isMuted());
        EXPECT_TRUE(view.player()->loops());
        ASSERT_TRUE(test::spinUntil(
            [&] { return view.player()->status() == platform::MediaPlayerStatus::readyToPlay; }));
        EXPECT_TRUE(view.errorText()->isHidden());
        view.applyOptions(false, true);
        EXPECT_FALSE(view.player()->isMuted());
    }
    // The tap outlives the view until the layer goes.
    EXPECT_TRUE(layerManager.pipAudioTap(layerID));
    layerManager.removeLayer(layerID);
    EXPECT_FALSE(layerManager.pipAudioTap(layerID));

    views::LayerMovieView broken(
        QUrl::fromLocalFile(test::MediaFixture::garbage()), layerID, {}, layerManager);
    ASSERT_TRUE(test::spinUntil([&] { return !broken.errorText()->isHidden(); }));
    EXPECT_FALSE(broken.errorText()->text().isEmpty());
    // The failure's text stands on the player's black ground.
    broken.resize(320, 180);
    // The pixel lies near the corner, so it shows the ground behind the text.
    EXPECT_EQ(broken.grab().toImage().pixelColor(2, 2), QColor(Qt::black));
    EXPECT_EQ(broken.errorText()->palette().color(broken.errorText()->foregroundRole()),
        views::TahoeDesign::Colors::secondaryText);
}

// Three cases separate the two conditions. Without looping, the update after the end replaces the
// player, and autoplay decides only whether the new one runs. With looping, the end is just the
// turn of the loop, and the same update changes nothing but the mute.
TEST(LayerMovieView, AMovieThatDoesNotLoopPlaysAgainFromTheStartAtTheUpdateAfterItsEnd)
{
    production::LayerStackManager layerManager;
    const QString clip
        = test::MediaFixture::solidColour(QStringLiteral("red"), false, QStringLiteral("bt709"));
    ASSERT_FALSE(clip.isEmpty());
    struct Case {
        bool loop;
        bool autoplay;
    };
    for (const Case& played : {Case {false, true}, Case {false, false}, Case {true, true}}) {
        SCOPED_TRACE(testing::Message() << "loop " << played.loop << ", autoplay " << played.autoplay);
        const QUuid layerID = QUuid::createUuid();
        // The options here start the movie in every case; the case's autoplay value is used only
        // in the update after the end. Otherwise the case without autoplay would not reach its
        // end.
        views::LayerMovieView view(
            QUrl::fromLocalFile(clip), layerID, {true, true, played.loop}, layerManager);
        // Holding the first player keeps its address in use, so a different pointer later is sure
        // to mean a different player.
        const std::shared_ptr<platform::MediaPlayer> first = view.player();
        const auto firstTap = layerManager.pipAudioTap(layerID);
        bool ended = false;
        // The connection lasts as long as this object. It is declared after the flag and so is
        // destroyed before it, and the callback cannot write to a flag that is gone.
        const platform::Subscription end = first->playedToEnd.connect([&] { ended = true; });
        // One second of movie, played through to its end (a looping one goes round there).
        ASSERT_TRUE(test::spinUntil([&] { return ended; }));
        view.applyOptions(false, played.autoplay);
        if (played.loop) {
            EXPECT_EQ(view.player(), first);
            EXPECT_EQ(layerManager.pipAudioTap(layerID), firstTap);
            EXPECT_FALSE(view.player()->isMuted());
            continue;
        }
        ASSERT_NE(view.player(), first);
        EXPECT_NE(layerManager.pipAudioTap(layerID), firstTap);
        EXPECT_FALSE(view.player()->isMuted());
        EXPECT_FALSE(view.player()->loops());
        // The rate tells playing from waiting: 1 with autoplay, 0 without.
        EXPECT_EQ(view.player()->rate(), played.autoplay ? 1.0 : 0.0);
        // The clip lasts one second, so a player still standing at its end would read about 1;
        // below 0.5 it has begun again.
        EXPECT_LT(view.player()->currentTime().seconds(), 0.5);
        // The new player is the one updates now adjust.
        const std::shared_ptr<platform::MediaPlayer> second = view.player();
        // This player is not at its end, so a further update mutes it in place and does not
        // replace it.
        view.applyOptions(true, played.autoplay);
        EXPECT_EQ(view.player(), second);
        EXPECT_TRUE(second->isMuted());
    }
}
