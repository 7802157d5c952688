// The audio level panel's measurement and hold rules, and its poll of the switcher's taps on the
// manual clock.
#include "Views/Switcher/AudioLevelPanel.h"
#include "Views/Switcher/AudioLevelMeter.h"
#include "Views/Switcher/MockAudioDataGenerator.h"

#include "Platform/Time/ManualClock.h"

#include "Production/ProductionTestRig.h"

#include "Video/PlayerAudioTap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace tessaroy;
using namespace std::chrono_literals;
using views::AudioLevelData;
using views::AudioLevelPanel;

namespace {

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

TEST(AudioLevelsTest, MeasuresLeftRightAndTheProgramMix)
{
    const auto full = AudioLevelPanel::computeLevels(stereo(480,
                                                         [](int) {
                                                             return std::pair {1.0f, 1.0f};
                                                         }),
        480, 2);
    EXPECT_FLOAT_EQ(full.programRMS, 1);
    EXPECT_FLOAT_EQ(full.programPeak, 1);
    const AudioLevelData clipped = AudioLevelPanel::nextReading(full, AudioLevelData::silent());
    EXPECT_TRUE(clipped.left.isClipping && clipped.right.isClipping && clipped.program.isClipping);

    const auto sine = AudioLevelPanel::computeLevels(
        stereo(4800,
            [](int i) {
                return std::pair {float(std::sin(2 * std::numbers::pi * i / 48)), 0.0f};
            }),
        4800, 2);
    EXPECT_NEAR(sine.leftRMS, 0.707, 0.002);
    EXPECT_EQ(sine.rightRMS, 0);
    EXPECT_NEAR(sine.programRMS, 0.5, 0.002);
    EXPECT_EQ(sine.programPeak, sine.leftPeak);

    // One channel (or none) feeds both sides; a third channel is not read.
    const std::vector<float> mono {0.5f, -0.5f, 0.5f};
    for (int channels : {1, 0}) {
        const auto levels = AudioLevelPanel::computeLevels(mono, 3, channels);
        EXPECT_EQ(levels.leftRMS, levels.rightRMS);
        EXPECT_EQ(levels.programRMS, levels.leftRMS);
    }
    const auto three = AudioLevelPanel::computeLevels(std::vector<float> {0.2f, 0.4f, 1.0f}, 1, 3);
    EXPECT_FLOAT_EQ(three.rightPeak, 0.4f);
    // A block that claims more frames than it carries is read only as far as it goes.
    const auto short_ = AudioLevelPanel::computeLevels(std::vector<float> {0.5f, 0.5f}, 1000, 2);
    EXPECT_FLOAT_EQ(short_.leftRMS, 0.5f);
}

TEST(AudioLevelsTest, HeldPeaksDecayAndClipOnlyAboveTheThreshold)
{
    const auto peakOf = [](float peak) { return AudioLevelPanel::Levels {0, 0, 0, peak, peak, peak}; };
    EXPECT_FALSE(AudioLevelPanel::nextReading(peakOf(0.98f), {}).left.isClipping);
    EXPECT_TRUE(AudioLevelPanel::nextReading(peakOf(0.9801f), {}).left.isClipping);
    AudioLevelData shown = AudioLevelPanel::nextReading(peakOf(1.0f), {});
    shown = AudioLevelPanel::nextReading(peakOf(0.1f), shown);
    EXPECT_FLOAT_EQ(shown.left.peak, 0.95f);
    EXPECT_FALSE(shown.left.isClipping);
    shown = AudioLevelPanel::nextReading(peakOf(0.93f), shown);
    EXPECT_FLOAT_EQ(shown.left.peak, 0.93f);
}

TEST(AudioLevelsTest, MeterHeightsStayInsideTheMeter)
{
    EXPECT_EQ(views::AudioLevelMeter::barHeight(0), 2);
    EXPECT_EQ(views::AudioLevelMeter::barHeight(0.5f), 70);
    EXPECT_EQ(views::AudioLevelMeter::barHeight(1), 140);
    EXPECT_FALSE(views::AudioLevelMeter::peakMarkerOffset(0.01f));
    EXPECT_NEAR(*views::AudioLevelMeter::peakMarkerOffset(0.02f), 2.8, 1e-6);
    EXPECT_EQ(*views::AudioLevelMeter::peakMarkerOffset(1), 138);
}

TEST(AudioLevelsTest, PollsTheProgramTapWhileMonitoringAndGoesSilentWithout)
{
    test::ProductionTestRig rig;
    auto manager = rig.build();
    ASSERT_TRUE(manager);
    production::PreviewProgramManager& switcher = manager->previewProgramManager();
    AudioLevelPanel panel(*manager, rig.devices.clock);
    auto tap = std::make_shared<video::PlayerAudioTap>();
    const std::vector<float> loud = stereo(256, [](int) { return std::pair {0.5f, 0.25f}; });
    tap->process({loud.data(), 256, 2, 48000, 0});
    switcher.programAudioTap = tap;

    panel.show();
    rig.devices.clock.advance(17ms);
    EXPECT_FLOAT_EQ(panel.audioLevels().left.rms, 0.5f);
    EXPECT_FLOAT_EQ(panel.audioLevels().right.rms, 0.25f);

    panel.toggleMonitoring();
    EXPECT_EQ(panel.audioLevels(), AudioLevelData::silent());
    rig.devices.clock.advance(17ms);
    EXPECT_EQ(panel.audioLevels(), AudioLevelData::silent());
    panel.toggleMonitoring();
    switcher.programAudioTap = nullptr;
    rig.devices.clock.advance(17ms);
    EXPECT_EQ(panel.audioLevels(), AudioLevelData::silent());
    QCoro::waitFor(manager->cleanup());
}

TEST(MockAudioDataGenerator, ReadingsStayInRangeHoldTheirPeaksAndEndInSilence)
{
    platform::ManualClock clock;
    views::MockAudioDataGenerator generator(clock);
    int readings = 0;
    bool programClipped = false;
    auto subscription = generator.audioLevels.didChange.connect([&](const AudioLevelData& levels) {
        ++readings;
        for (const views::AudioChannelLevel& channel : {levels.left, levels.right, levels.program}) {
            EXPECT_GE(channel.rms, 0.0f);
            EXPECT_LE(channel.rms, 1.0f);
            EXPECT_GE(channel.peak, channel.rms);
            EXPECT_EQ(channel.isClipping, channel.peak > 0.95f);
        }
        // Right tops out near 0.8 and never clips.
        EXPECT_FALSE(levels.right.isClipping);
        programClipped = programClipped || levels.program.isClipping;
    });
    generator.startGenerating();
    clock.advance(std::chrono::nanoseconds(16'666'667) * 120);
    EXPECT_EQ(readings, 120);
    EXPECT_TRUE(programClipped);
    generator.stopGenerating();
    EXPECT_EQ(generator.audioLevels.get(), AudioLevelData::silent());
    clock.advance(1s);
    EXPECT_EQ(readings, 121);
}

} // namespace
