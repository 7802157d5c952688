/*
 * Checks that a full window drops its oldest values and that an empty one has mean 0.
 */
#include "Audio/ProcessingTimeWindow.h"

#include <gtest/gtest.h>

using tessaroy::audio::ProcessingTimeWindow;

TEST(ProcessingTimeWindowTest, KeepsTheNewestHundred)
{
    ProcessingTimeWindow window;
    EXPECT_EQ(window.mean(), 0.0);
    for (int i = 1; i <= 150; ++i)
        window.append(double(i));
    ASSERT_EQ(window.size(), 100u);
    EXPECT_EQ(window.times().front(), 51.0);
    EXPECT_EQ(window.times().back(), 150.0);
    // 51 to 150 remain, so the mean is (51 + 150) / 2.
    EXPECT_DOUBLE_EQ(window.mean(), 100.5);
    window.clear();
    EXPECT_EQ(window.mean(), 0.0);
}
