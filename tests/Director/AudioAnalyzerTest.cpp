/*
 * Feeds synthetic 48 kHz blocks to an AudioAnalyzer on a manual clock and checks loudness, speech
 * detection, pauses and the choice of active speaker. The analyzer keeps state per source from
 * block to block, so the order of blocks matters and a test restarts a source to begin afresh.
 * Time passes only when a test advances the clock.
 */
#include "Director/AudioAnalyzer.h"
#include "Platform/Time/ManualClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace tessaroy::director {
namespace {

using Activity = AudioState::SpeechActivity;

// At 48 kHz a 3 kHz sine takes 16 samples per period and crosses zero about once every 8 samples;
// a 1 kHz sine takes 48 and crosses every 24.
std::vector<float> tone(double hertz, float amplitude, std::size_t count = 1024)
{
    std::vector<float> samples(count);
    for (std::size_t index = 0; index < count; ++index)
        samples[index] = amplitude * float(std::sin(2 * std::numbers::pi * hertz * double(index) / 48000));
    return samples;
}

std::vector<float> whiteNoise()
{
    // The fixed seed repeats the same noise on each run. Its sign flips on about every second
    // sample, far more often than the 3 kHz tone's.
    std::mt19937 generator(7);
    std::uniform_real_distribution<float> level(-0.5f, 0.5f);
    std::vector<float> samples(1024);
    for (float& sample : samples)
        sample = level(generator);
    return samples;
}

class AudioAnalyzerTest : public ::testing::Test {
protected:
    AudioState fed(const std::vector<float>& samples)
    {
        analyzer.processSamples("a", samples);
        // The result is dereferenced unchecked, so startAnalyzing("a") must come first.
        return *analyzer.state("a");
    }

    platform::ManualClock clock;
    AudioAnalyzer analyzer {clock};
};

TEST_F(AudioAnalyzerTest, LoudnessAndTheVoiceBand)
{
    analyzer.startAnalyzing("a");
    EXPECT_TRUE(analyzer.isRunning());
    // The short and the quiet 3 kHz rows each differ from the accepted last row in one respect,
    // length or amplitude. The 1 kHz row differs in frequency alone.
    const struct {
        const char* name;
        std::vector<float> samples;
        bool speech;
    } blocks[] = {
        {"silence", std::vector<float>(1024, 0.0f), false},
        {"1 kHz", tone(1000, 0.5f), false},
        {"white noise", whiteNoise(), false},
        {"3 kHz, 511 samples", tone(3000, 0.5f, 511), false},
        {"3 kHz, quiet", tone(3000, 0.001f), false},
        {"3 kHz", tone(3000, 0.5f), true},
    };
    for (const auto& entry : blocks) {
        // Restarting drops what the previous row left, so each verdict rests on a single block.
        analyzer.stopAnalyzing("a");
        analyzer.startAnalyzing("a");
        EXPECT_EQ(fed(entry.samples).speechActivity == Activity::speaking, entry.speech) << entry.name;
    }
    analyzer.stopAnalyzing("a");
    analyzer.startAnalyzing("a");
    EXPECT_FALSE(analyzer.state("a")->measuredLoudness()) << "no audio until a block is heard";
    EXPECT_EQ(fed(std::vector<float>(1024, 0.0f)).measuredLoudness(), std::optional(0.0f));
    // A full-scale sine has an RMS of about 0.707, or -3.01 dB. With -60 dB at 0 and 0 dB at 1,
    // that is 56.99 / 60 = 0.95.
    EXPECT_NEAR(fed(tone(1000, 1)).loudness, 0.95f, 0.005f);
    EXPECT_NEAR(analyzer.createResult("a")->loudnessDB, -3, 0.3);
}

TEST_F(AudioAnalyzerTest, SpeechPausesAndEndsOneSecondAfterTheSourceWentQuiet)
{
    analyzer.startAnalyzing("a");
    const auto speech = tone(3000, 0.5f);
    const std::vector<float> silence(1024, 0.0f);
    AudioState state = fed(speech);
    EXPECT_FLOAT_EQ(state.voiceConfidence, 0.6f);
    const QDateTime started = *state.speechStartTime;
    // Confidence starts at 0.6 and gains 0.1 per speech block, so five more would make 1.1; it
    // stops at 1.
    for (int block = 0; block < 5; ++block)
        state = fed(speech);
    EXPECT_FLOAT_EQ(state.voiceConfidence, 1.0f);

    clock.advance(std::chrono::milliseconds(100));
    state = fed(silence);
    EXPECT_EQ(state.speechActivity, Activity::paused);
    EXPECT_FLOAT_EQ(state.voiceConfidence, 0.9f);
    state = fed(speech);
    EXPECT_EQ(state.speechActivity, Activity::speaking);
    // Speech resumed within the pause keeps its first start time and stays one detection, which
    // the count of 1 below confirms.
    EXPECT_EQ(*state.speechStartTime, started);

    // Quiet blocks keep arriving; the pause counts from the first of them.
    fed(silence);
    // The tenth step lies exactly 1000 ms after the first quiet block and still reads paused. Only
    // the next one, at 1100 ms, ends the speech.
    for (int step = 0; step < 10; ++step) {
        clock.advance(std::chrono::milliseconds(100));
        EXPECT_EQ(fed(silence).speechActivity, Activity::paused) << step;
    }
    clock.advance(std::chrono::milliseconds(100));
    state = fed(silence);
    EXPECT_EQ(state.speechActivity, Activity::ended);
    EXPECT_EQ(state.voiceConfidence, 0);
    // The ended state lasts for one block; the next quiet one reads none.
    EXPECT_EQ(fed(silence).speechActivity, Activity::none);
    EXPECT_EQ(analyzer.metrics().speechDetectionCount, 1u);

    analyzer.processSamples("unknown", speech);
    analyzer.stopAll();
    EXPECT_FALSE(analyzer.isRunning());
    EXPECT_EQ(analyzer.metrics().sourceCount, 0);
}

TEST_F(AudioAnalyzerTest, TheLongerSureSpeakerIsTheActiveOne)
{
    const auto speech = tone(3000, 0.5f);
    for (const char* source : {"short", "long", "quiet"})
        analyzer.startAnalyzing(source);
    EXPECT_FALSE(analyzer.activeSpeaker());
    EXPECT_FALSE(analyzer.hasActiveSpeech());
    analyzer.processSamples("long", speech);
    clock.advance(std::chrono::seconds(3));
    analyzer.processSamples("short", speech);
    // Four blocks lift "short" to a confidence of 0.9 against 0.6 for "long", so confidence alone
    // would pick the wrong source.
    for (int block = 0; block < 3; ++block)
        analyzer.processSamples("short", speech);
    clock.advance(std::chrono::seconds(1));
    // "long": 0.6 + 4 / 5; "short": 0.9 + 1 / 5.
    EXPECT_EQ(analyzer.activeSpeaker(), "long");
    EXPECT_TRUE(analyzer.hasActiveSpeech());
    const QStringList ranking = analyzer.sourcesByActivity();
    ASSERT_EQ(ranking.size(), 3);
    EXPECT_EQ(ranking.last(), "quiet");
}

} // namespace
} // namespace tessaroy::director
