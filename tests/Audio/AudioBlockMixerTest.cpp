#include "Audio/AudioBlockMixer.h"

#include <gtest/gtest.h>

using namespace tessaroy::audio;

TEST(AudioBlockMixerTest, Placeholder)
{
    EXPECT_EQ(AudioBlockMixer::blockFrameCount, 1024);
}
