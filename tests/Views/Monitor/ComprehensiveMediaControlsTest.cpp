// The transport bar: its time texts, and a seek gesture that sends one seek, on release, to the last
// position the slider set.
#include "Views/Monitor/ComprehensiveMediaControls.h"

#include "Platform/Media/MediaFixture.h"
#include "Production/ProductionTestRig.h"
#include "Production/SwitcherRig.h"

#include <gtest/gtest.h>

#include <QSlider>

#include <cmath>
#include <limits>

using namespace tessaroy;
using namespace std::chrono_literals;
using views::ComprehensiveMediaControls;

namespace {

TEST(MediaTransportTest, FormatsTimesAsMinutesAndSeconds)
{
    // Times round to the nearest second, so 59.4 stays at 0:59 while 59.5 carries into 1:00.
    // Minutes never roll over into hours: 3725 seconds is 62 minutes and 5 seconds. Negative,
    // non-finite and huge values all read 0:00.
    const std::vector<std::pair<double, QString>> cases {{59.4, "0:59"}, {59.5, "1:00"}, {61, "1:01"},
        {3725, "62:05"}, {0, "0:00"}, {-1, "0:00"}, {std::nan(""), "0:00"},
        {std::numeric_limits<double>::infinity(), "0:00"}, {1e300, "0:00"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(ComprehensiveMediaControls::formatTime(seconds), text) << seconds;
    // One decimal stays even for a whole rate, and a second appears when the rate needs it.
    EXPECT_EQ(ComprehensiveMediaControls::rateText(1.0f), QStringLiteral("1.0x"));
    EXPECT_EQ(ComprehensiveMediaControls::rateText(1.25f), QStringLiteral("1.25x"));
}

TEST(MediaTransportTest, AnyDurationAndTimeAFileClaimsKeepTheSliderInItsRange)
{
    test::SwitcherRig rig;
    production::PreviewProgramManager& switcher = *rig.switcher;
    ComprehensiveMediaControls bar(switcher, false);
    const auto* slider = bar.findChild<QSlider*>(QStringLiteral("seekSlider"));
    ASSERT_TRUE(slider);
    // QSlider holds int values, so 3e9 seconds, which is 3e10 tenths, must stop at this limit
    // instead of overflowing. A NaN or negative infinite duration gives a maximum of 1 with the
    // slider at 0.
    constexpr int largest = std::numeric_limits<int>::max();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        double duration, time;
        int maximum, value;
    };
    // The slider counts tenths of a second.
    // Neighbours differ in their maximum, so each wait sees its own case drawn.
    const std::vector<Case> cases {{2.0, 1.0, 20, 10}, {infinity, 5.0, largest, 50}, {-infinity, -3.0, 1, 0},
        {1e300, 1e300, largest, largest}, {std::nan(""), std::nan(""), 1, 0}, {3e9, 2.5e9, largest, largest}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.duration);
        switcher.programDuration = each.duration;
        switcher.programCurrentTime = each.time;
        // Only the maximum is waited for; the value is checked straight after, so it has to be up
        // to date by then.
        ASSERT_TRUE(test::spinUntil([&] { return slider->maximum() == each.maximum; }));
        EXPECT_EQ(slider->value(), each.value);
    }
}

TEST(MediaTransportTest, ASeekGestureSeeksOnceOnRelease)
{
    const QString clip = test::MediaFixture::h264Aac();
    ASSERT_FALSE(clip.isEmpty());
    test::SwitcherRig rig(test::SwitcherRig::Time::real);
    production::PreviewProgramManager& switcher = *rig.switcher;
    switcher.loadToProgram(
        production::ContentSource::media(test::mediaFileAt(clip, media::MediaFileType::video)));
    ASSERT_TRUE(
        test::spinUntil([&] { return switcher.programPlayer.get() && switcher.programDuration.get() > 1; }));
    // Playback would also move the current time and be counted as seeks below.
    switcher.pauseProgram();
    ComprehensiveMediaControls bar(switcher, false);
    int seeks = 0;
    // Counts changes of the program's time, the visible effect of a seek, not calls to a seek
    // function.
    const auto watch = switcher.programCurrentTime.didChange.connect([&](const double&) { ++seeks; });
    // Lets changes left over from loading and pausing arrive before the count restarts at zero.
    test::spinFor(50ms);
    seeks = 0;

    bar.beginSeek();
    for (double position : {0.3, 0.9, 1.2}) {
        bar.moveSeek(position);
        // The text follows the drag at once, 0.9 reading 0:01, though the program's own time has
        // not moved yet.
        EXPECT_EQ(bar.positionText(), ComprehensiveMediaControls::formatTime(position));
    }
    EXPECT_EQ(seeks, 0);
    bar.endSeek();
    EXPECT_EQ(seeks, 1);
    EXPECT_DOUBLE_EQ(switcher.programCurrentTime.get(), 1.2);
    EXPECT_EQ(bar.durationText(), QStringLiteral("0:02"));

    // Volume is held to 0...1.
    bar.setVolume(1.5);
    // Exact comparison holds because both limits are exact as floats.
    EXPECT_EQ(switcher.programVolume.get(), 1.0f);
    bar.setVolume(-0.2);
    EXPECT_EQ(switcher.programVolume.get(), 0.0f);
}

} // namespace
