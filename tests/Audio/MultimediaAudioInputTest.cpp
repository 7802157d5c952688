/*
 * Starts the microphone input on a machine that has none: the error must come back from start
 * itself, and the handler must stay uncalled through stop. Where a default input exists, the test
 * skips itself.
 */
#include "Audio/input/multimedia/MultimediaAudioInput.h"
#include "Platform/Time/SystemHostClock.h"

#include <QAudioDevice>
#include <QMediaDevices>

#include <gtest/gtest.h>

using namespace tessaroy::audio;

TEST(MultimediaAudioInputTest, WithoutAnInputDeviceStartReportsTheDeviceUnavailable)
{
    if (!QMediaDevices::defaultAudioInput().isNull())
        GTEST_SKIP() << "this machine has an audio input";
    MultimediaAudioInput input(tessaroy::platform::SystemHostClock::shared());
    bool delivered = false;
    auto started = input.start([&](auto) { delivered = true; });
    ASSERT_FALSE(started);
    EXPECT_EQ(started.error().code(), AudioProcessingError::Code::deviceUnavailable);
    input.stop();
    EXPECT_FALSE(delivered);
}
