// The audio level panel's measurement and hold rules, and its meters of the program mix on the manual
// clock.
#include "Views/Switcher/AudioLevelPanel.h"
#include "Views/Style/TahoeDesign.h"
#include "Views/Switcher/AudioLevelMeter.h"
#include "Views/Switcher/MockAudioDataGenerator.h"
#include "Views/SymbolInk.h"

#include "Platform/Time/ManualClock.h"

#include "Audio/AudioTestSignals.h"
#include "Production/ProductionTestRig.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QToolButton>

#include <cmath>
#include <numbers>

using namespace tessaroy;
using namespace std::chrono_literals;
using views::AudioLevelData;
using views::AudioLevelPanel;

namespace {

// Builds interleaved samples, left then right for each frame, so the result holds twice as many
// values as frames.
std::vector<float> stereo(int frames, const std::function<std::pair<float, float>(int)>& sample)
{
    std::vector<float> samples;
    for (int i = 0; i < frames; ++i) {
        const auto [l, r] = sample(i);
        samples.push_back(l);
        samples.push_back(r);
    }
    return samples;
}

// Covers how a block becomes levels: each side is measured on its own, then the program is derived
// from both.
TEST(AudioLevelsTest, MeasuresLeftRightAndTheProgramMix)
{
    const auto full = AudioLevelPanel::computeLevels(stereo(480,
                                                         [](int) {
                                                             return std::pair {1.0f, 1.0f};
                                                         }),
        480, 2);
    // Two full-scale sides give a program level of 1, not 2, so the sides are averaged and not
    // summed.
    EXPECT_FLOAT_EQ(full.programRMS, 1);
    EXPECT_FLOAT_EQ(full.programPeak, 1);
    const AudioLevelData clipped = AudioLevelPanel::nextReading(full, AudioLevelData::silent());
    EXPECT_TRUE(clipped.left.isClipping && clipped.right.isClipping && clipped.program.isClipping);

    // One period is 48 frames, so 4800 frames hold 100 whole periods and the RMS comes to 1/√2,
    // about 0.707.
    const auto sine = AudioLevelPanel::computeLevels(
        stereo(4800,
            [](int i) {
                return std::pair {float(std::sin(2 * std::numbers::pi * i / 48)), 0.0f};
            }),
        4800, 2);
    EXPECT_NEAR(sine.leftRMS, 0.707, 0.002);
    EXPECT_EQ(sine.rightRMS, 0);
    // The program averages the power of both sides: the square root of (0.707² + 0²) / 2 is 0.5.
    // Averaging the samples first would give about 0.354.
    EXPECT_NEAR(sine.programRMS, 0.5, 0.002);
    // The program peak is the louder side's peak, so a silent right side does not lower it.
    EXPECT_EQ(sine.programPeak, sine.leftPeak);

    // One channel (or none) feeds both sides; a third channel is not read.
    const std::vector<float> mono {0.5f, -0.5f, 0.5f};
    for (int channels : {1, 0}) {
        const auto levels = AudioLevelPanel::computeLevels(mono, 3, channels);
        EXPECT_EQ(levels.leftRMS, levels.rightRMS);
        EXPECT_EQ(levels.programRMS, levels.leftRMS);
    }
    const auto three = AudioLevelPanel::computeLevels(std::vector<float> {0.2f, 0.4f, 1.0f}, 1, 3);
    // The third sample is 1.0, so reading it into the right side would push this peak above 0.4.
    EXPECT_FLOAT_EQ(three.rightPeak, 0.4f);
    // A block that claims more frames than it carries is read only as far as it goes.
    const auto short_ = AudioLevelPanel::computeLevels(std::vector<float> {0.5f, 0.5f}, 1000, 2);
    // Two samples make one stereo frame. The sum has to be divided by that one frame; dividing by
    // the claimed 1000 would give about 0.016 instead of 0.5.
    EXPECT_FLOAT_EQ(short_.leftRMS, 0.5f);
}

// Feeds peaks through nextReading one after another, passing each result back in as the previous
// reading, since the hold lives in that value and not in the panel.
TEST(AudioLevelsTest, HeldPeaksDecayAndClipOnlyAboveTheThreshold)
{
    const auto peakOf = [](float peak) { return AudioLevelPanel::Levels {0, 0, 0, peak, peak, peak}; };
    // The limit itself does not clip: 0.98 is still fine and 0.9801 is over.
    EXPECT_FALSE(AudioLevelPanel::nextReading(peakOf(0.98f), {}).left.isClipping);
    EXPECT_TRUE(AudioLevelPanel::nextReading(peakOf(0.9801f), {}).left.isClipping);
    AudioLevelData shown = AudioLevelPanel::nextReading(peakOf(1.0f), {});
    shown = AudioLevelPanel::nextReading(peakOf(0.1f), shown);
    // The new peak of 0.1 is lower than the held one, so the held 1.0 drops by one step to 0.95.
    // The clip flag is not held along with it.
    EXPECT_FLOAT_EQ(shown.left.peak, 0.95f);
    EXPECT_FALSE(shown.left.isClipping);
    shown = AudioLevelPanel::nextReading(peakOf(0.93f), shown);
    // One more step would bring the held peak to about 0.90, which is below the incoming 0.93, so
    // the new peak replaces it.
    EXPECT_FLOAT_EQ(shown.left.peak, 0.93f);
}

TEST(AudioLevelsTest, MeterHeightsStayInsideTheMeter)
{
    // Silence still draws a bar of 2; above that the height is the level times 140, so 0.5 gives
    // 70.
    EXPECT_EQ(views::AudioLevelMeter::barHeight(0), 2);
    EXPECT_EQ(views::AudioLevelMeter::barHeight(0.5f), 70);
    EXPECT_EQ(views::AudioLevelMeter::barHeight(1), 140);
    // Very low peaks have no marker, and the function returns an empty value for them. From 0.02
    // on it returns level times 140, here 2.8.
    EXPECT_FALSE(views::AudioLevelMeter::peakMarkerOffset(0.01f));
    EXPECT_NEAR(*views::AudioLevelMeter::peakMarkerOffset(0.02f), 2.8, 1e-6);
    // A full peak would give 140, but the offset stops at 138 so the marker stays inside the
    // meter.
    EXPECT_EQ(*views::AudioLevelMeter::peakMarkerOffset(1), 138);
}

// A full, clipping meter: the table's green at the foot of the bar, its red at the top and round the frame.
TEST(AudioLevelsTest, AFullClippingMeterRunsThroughTheSystemColours)
{
    views::AudioLevelMeter meter(QStringLiteral("L"));
    meter.setHasAudio(true);
    // The peak is 0 so that no marker is drawn near the top, where the bar's red is sampled.
    meter.setLevel({1.0f, 0.0f, true});
    meter.resize(meter.sizeHint());
    QImage drawn(meter.size(), QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it is filled before the meter is drawn over it.
    drawn.fill(Qt::black);
    meter.render(&drawn);
    const int centre = meter.width() / 2;
    // The samples lie a few pixels inside the bar's ends, where the gradient has already moved off
    // its end colours, so each channel may differ by 12.
    const auto near = [](QColor seen, QColor wanted) {
        return std::abs(seen.red() - wanted.red()) <= 12 && std::abs(seen.green() - wanted.green()) <= 12
            && std::abs(seen.blue() - wanted.blue()) <= 12;
    };
    const QColor foot = drawn.pixelColor(centre, views::AudioLevelMeter::meterHeight - 4);
    const QColor top = drawn.pixelColor(centre, 4);
    EXPECT_TRUE(near(foot, views::TahoeDesign::SystemColors::green)) << foot.name().toStdString();
    EXPECT_TRUE(near(top, views::TahoeDesign::SystemColors::red)) << top.name().toStdString();
    // The meter sits centred in a widget that can be wider, so its left frame is at half the spare
    // width.
    const QColor edge = drawn.pixelColor(
        (meter.width() - views::AudioLevelMeter::meterWidth) / 2, views::AudioLevelMeter::meterHeight / 2);
    EXPECT_TRUE(near(edge, views::TahoeDesign::SystemColors::red)) << edge.name().toStdString();
}

class ProgramMixMetersTest : public test::TwoCameraProductionTest {
protected:
    // One steady microphone block, then a poll: the panel shows the newest block of the program mix.
    bool deliverAndPoll(float level)
    {
        const bool delivered = rig.microphone.deliver(
            audio::test::floatBuffer(1024, 2, 48000.0, [level](int, int) { return level; }));
        // Delivery needs the real event loop, while the poll follows the manual clock. The order
        // matters: the block has to get through before the clock step triggers the poll that reads
        // it.
        test::spinFor(5ms);
        rig.devices.clock.advance(17ms);
        return delivered;
    }
};

// Follows one panel through its states: nothing on program, three microphone levels, monitoring
// off and on again, and finally a source that falls silent.
TEST_F(ProgramMixMetersTest, TheProgramMeterFollowsTheMicrophoneOnProgramAndSaysNoAudioWithout)
{
    AudioLevelPanel panel(*manager, rig.devices.clock);
    panel.show();
    const auto* noAudio = panel.findChild<QLabel*>(QStringLiteral("noAudioLabel"));
    ASSERT_TRUE(noAudio);
    const auto* programMeter = panel.findChild<views::AudioLevelMeter*>(QStringLiteral("PROGRAM"));
    ASSERT_TRUE(programMeter);
    rig.devices.clock.advance(17ms);
    EXPECT_FALSE(panel.hasProgramAudio()) << "nothing sounds before anything is on program";
    EXPECT_TRUE(noAudio->isVisibleTo(&panel));
    EXPECT_FALSE(programMeter->hasAudio());

    QCoro::waitFor(manager->switchProgram("A"));
    // The finished switch does not guarantee that the microphone already runs, so the test waits
    // for it before delivering blocks.
    ASSERT_TRUE(test::spinUntil([&] { return rig.microphone.isRunning(); }));
    // What program makes of the microphone is the same share of it at every level: the first sets it.
    std::optional<float> share;
    // The first reading above zero fixes the share, so that level passes by definition and the
    // later ones do the testing. If 0.1 reads 0.05, the share is 0.5, and 0.4 must then read 0.2
    // within 2 percent, that is 0.004.
    const auto follows = [&](float level) {
        const float rms = panel.audioLevels().program.rms;
        // Without the check for a level above zero, a poll before the first mixed block would fix
        // the share at 0.
        if (!share && rms > 0)
            share = rms / level;
        return share && std::abs(rms - *share * level) < 0.02f * *share * level;
    };
    for (const float level : {0.1f, 0.4f, 0.05f}) {
        SCOPED_TRACE(level);
        // A block may not have reached the mix by the first poll, so delivery repeats until the
        // reading settles on the new level.
        ASSERT_TRUE(test::spinUntil([&] {
            deliverAndPoll(level);
            return follows(level);
        }));
        EXPECT_GT(*share, 0.25f);
        // The microphone sends the same value on both channels, so averaging them leaves the
        // program equal to either side.
        EXPECT_NEAR(panel.audioLevels().left.rms, panel.audioLevels().program.rms, 1e-4f);
        EXPECT_TRUE(panel.hasProgramAudio());
        EXPECT_FALSE(noAudio->isVisibleTo(&panel));
        EXPECT_TRUE(programMeter->hasAudio());
    }

    // Switched off it reads nothing and shows nothing; back on, it meters what sounds now.
    panel.toggleMonitoring();
    // The reading turns silent with the toggle itself, before the clock moves; the next block and
    // poll must not bring it back.
    EXPECT_EQ(panel.audioLevels(), AudioLevelData::silent());
    deliverAndPoll(0.4f);
    EXPECT_EQ(panel.audioLevels(), AudioLevelData::silent());
    panel.toggleMonitoring();
    ASSERT_TRUE(test::spinUntil([&] {
        deliverAndPoll(0.2f);
        return follows(0.2f);
    }));

    // When blocks stop coming the meters stop claiming a level.
    for (int poll = 0; poll < AudioLevelPanel::pollsWithoutAudio; ++poll)
        rig.devices.clock.advance(17ms);
    // A single poll without a new block is not enough to go silent; the panel waits for
    // pollsWithoutAudio of them, and each 17 ms step above brings one.
    EXPECT_FALSE(panel.hasProgramAudio());
    EXPECT_EQ(panel.audioLevels(), AudioLevelData::silent());
    EXPECT_TRUE(noAudio->isVisibleTo(&panel));
    QCoro::waitFor(manager->cleanup());
}

TEST(MockAudioDataGenerator, ReadingsStayInRangeHoldTheirPeaksAndEndInSilence)
{
    platform::ManualClock clock;
    views::MockAudioDataGenerator generator(clock);
    int readings = 0;
    bool programClipped = false;
    // The subscription is kept in a variable so that it lasts for the whole test; the handler also
    // sees the silent reading sent on stopping.
    auto subscription = generator.audioLevels.didChange.connect([&](const AudioLevelData& levels) {
        ++readings;
        for (const views::AudioChannelLevel& channel : {levels.left, levels.right, levels.program}) {
            EXPECT_GE(channel.rms, 0.0f);
            EXPECT_LE(channel.rms, 1.0f);
            EXPECT_GE(channel.peak, channel.rms);
            // The generator marks clipping above 0.95, a lower limit than the 0.98 that
            // nextReading uses, so the two must not be tested against one shared number.
            EXPECT_EQ(channel.isClipping, channel.peak > 0.95f);
        }
        // Right tops out near 0.8 and never clips.
        EXPECT_FALSE(levels.right.isClipping);
        programClipped = programClipped || levels.program.isClipping;
    });
    generator.startGenerating();
    // 120 intervals of 16,666,667 ns are two seconds, one reading for each interval.
    clock.advance(std::chrono::nanoseconds(16'666'667) * 120);
    EXPECT_EQ(readings, 120);
    EXPECT_TRUE(programClipped);
    generator.stopGenerating();
    // Stopping publishes silence, which counts as reading 121. The extra second afterwards must
    // add no more, which shows that the timer has stopped.
    EXPECT_EQ(generator.audioLevels.get(), AudioLevelData::silent());
    clock.advance(1s);
    EXPECT_EQ(readings, 121);
}

} // namespace

// The fixed look of the panel's header: its title's font and the monitoring symbol's size and colour
// in either state.
TEST_F(ProgramMixMetersTest, TheHeaderKeepsItsMeasures)
{
    AudioLevelPanel panel(*manager, rig.devices.clock);
    panel.show();
    // The search gives no name and takes the first label found, so the title has to come before
    // the panel's other labels.
    const auto* title = panel.findChild<QLabel*>();
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), QStringLiteral("Audio Levels"));
    EXPECT_EQ(title->font().pixelSize(), 13);
    EXPECT_EQ(title->font().weight(), QFont::DemiBold);
    auto* toggle = panel.findChild<QToolButton*>(QStringLiteral("monitoringToggle"));
    ASSERT_TRUE(toggle);
    EXPECT_EQ(toggle->iconSize(), QSize(12, 12));
    struct State {
        bool monitoring;
        QColor colour;
    };
    for (const State& state : {State {true, views::TahoeDesign::SystemColors::green},
             State {false, panel.palette().color(QPalette::PlaceholderText)}}) {
        // Clicks only when the state differs, so the loop does not depend on whether a new panel
        // starts out monitoring.
        if (panel.isMonitoring() != state.monitoring)
            toggle->click();
        // The icon is fetched again in each pass because the click changes its colour; a copy kept
        // from before would show the old state.
        EXPECT_TRUE(
            test::nearColour(test::symbolInk(toggle->icon().pixmap(toggle->iconSize())), state.colour))
            << state.monitoring;
    }
}
