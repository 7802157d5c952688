/*
 * Each timer tick advances three sine phases, adds noise and publishes one new set of levels. The
 * published value is also the memory for the peaks: the next tick reads them back from it, so
 * silence published on stopping resets them too.
 */
#include "Views/Switcher/MockAudioDataGenerator.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace tessaroy::views {

namespace {

constexpr std::chrono::nanoseconds tick {16'666'667};

AudioChannelLevel reading(float base, float noise, float previousPeak)
{
    const float rms = std::max(std::min(base + noise, 1.0f), 0.0f);
    // After a peak of 1.0 a quieter tick holds 0.95, which no longer exceeds the clip limit, so
    // the flag lasts one tick unless the level renews it.
    const float peak = std::max(rms, previousPeak * 0.95f);
    return {rms, peak, peak > 0.95f};
}

} // namespace

MockAudioDataGenerator::MockAudioDataGenerator(platform::Scheduler& scheduler)
    : scheduler_(scheduler)
{
}

MockAudioDataGenerator::~MockAudioDataGenerator()
{
    // The timer callback captures a bare this, so it must be cancelled before the object goes.
    stopGenerating();
}

void MockAudioDataGenerator::startGenerating()
{
    timer_ = scheduler_.scheduleRepeating(tick, [this] { generateMockLevels(); });
}

void MockAudioDataGenerator::stopGenerating()
{
    timer_.cancel();
    audioLevels = AudioLevelData::silent();
}

void MockAudioDataGenerator::generateMockLevels()
{
    // At 0.08 per tick the left wave repeats after about 79 ticks, roughly 1.3 seconds.
    leftPhase_ += 0.08f;
    rightPhase_ += 0.12f;
    programPhase_ += 0.06f;
    std::uniform_real_distribution<float> sideNoise(-0.1f, 0.1f);
    std::uniform_real_distribution<float> programNoise(-0.15f, 0.15f);
    const float left = sideNoise(random_);
    const float right = sideNoise(random_);
    const float program = programNoise(random_);
    const AudioLevelData& last = audioLevels.get();
    audioLevels = AudioLevelData {reading(std::sin(leftPhase_) * 0.4f + 0.5f, left, last.left.peak),
        reading(std::sin(rightPhase_) * 0.3f + 0.4f, right, last.right.peak),
        reading(std::sin(programPhase_) * 0.5f + 0.6f, program, last.program.peak)};
}

} // namespace tessaroy::views
