/*
 * Exercises two overlays that draw text into a texture. currentTexture hands back the same texture
 * until something it depends on changes, so the tests compare pointers to tell a redraw from a
 * cached result. The countdown runs on a hand-driven clock: advance moves time and fires due
 * timers, which makes the displayed seconds predictable and lets pending timers be counted.
 */
#include "Effects/CountdownOverlayEffect.h"
#include "Effects/TextOverlayEffect.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Time/ManualClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

using namespace tessaroy;
using namespace tessaroy::effects;
using namespace std::chrono_literals;

namespace {

const platform::Device& device()
{
    return *platform::Device::systemDefault();
}

// Pixels are four bytes with alpha last; a single pixel with alpha above 200 of 255 is enough.
bool hasOpaqueTextPixel(const platform::Texture& texture)
{
    for (int y = 0; y < texture.height(); ++y)
        for (int x = 0; x < texture.width(); ++x)
            if (texture.row(y)[4 * x + 3] > 200)
                return true;
    return false;
}

} // namespace

TEST(TextOverlayEffect, DrawsOnceUntilWhatItShowsChanges)
{
    TextOverlayEffect overlay;
    EXPECT_EQ(overlay.zIndex.get(), 100);
    const auto first = overlay.currentTexture(device());
    ASSERT_TRUE(first);
    EXPECT_TRUE(hasOpaqueTextPixel(*first));
    EXPECT_EQ(overlay.currentTexture(device()), first);

    overlay.updateForOutputSize({640.2, 480});
    const auto sized = overlay.currentTexture(device());
    EXPECT_NE(sized, first);
    EXPECT_EQ(sized->width(), first->width()); // the output size changes the signature, not the picture
    // 640.2 and 640.8 count as the same size; rounding to nearest would give 640 and 641 and force
    // a redraw.
    overlay.updateForOutputSize({640.8, 480});
    EXPECT_EQ(overlay.currentTexture(device()), sized);
    overlay.markNeedsRedraw();
    EXPECT_NE(overlay.currentTexture(device()), sized);

    const auto before = overlay.currentTexture(device());
    overlay.shadow = false;
    const auto plain = overlay.currentTexture(device());
    EXPECT_NE(plain, before);
    // The margin applies on both sides: 2 * (8 - 2) = 12.
    EXPECT_EQ(plain->width(), before->width() - 12); // margins of 2 instead of 8
    overlay.fontName = QStringLiteral("No Such Font");
    EXPECT_TRUE(overlay.currentTexture(device()));

    overlay.text = QString();
    EXPECT_FALSE(overlay.currentTexture(device()));
    overlay.updateForOutputSize({std::numeric_limits<double>::infinity(), 480});
    EXPECT_FALSE(overlay.currentTexture(device()));
}

TEST(CountdownOverlayEffect, FormatsWholeMinutesAndSeconds)
{
    platform::ManualClock clock;
    CountdownOverlayEffect overlay(clock, clock);
    EXPECT_EQ(overlay.formatted(), "00:00");
    struct Case {
        double remaining;
        const char* shown;
    };
    // Seconds round to nearest with halves up, so 9.5 shows 10 and 9.4 shows 9. Minutes do not
    // roll over into hours: 6000 / 60 = 100. Negative and non-finite values show as zero.
    const Case cases[] = {{9.5, "00:10"}, {9.4, "00:09"}, {0.5, "00:01"}, {-3, "00:00"}, {3600, "60:00"},
        {6000, "100:00"}, {std::nan(""), "00:00"}, {std::numeric_limits<double>::infinity(), "00:00"}};
    for (const Case& c : cases) {
        overlay.remaining = c.remaining;
        EXPECT_EQ(overlay.formatted(), c.shown) << c.remaining;
    }
    overlay.remaining = 75;
    overlay.prefix = QStringLiteral("Starts in ");
    overlay.suffix = QStringLiteral("!");
    EXPECT_EQ(overlay.formatted(), "Starts in 01:15!");
}

TEST(CountdownOverlayEffect, CountsDownAgainstTheClockAndStopsAtZero)
{
    platform::ManualClock clock;
    CountdownOverlayEffect overlay(clock, clock);
    overlay.start();
    EXPECT_TRUE(overlay.isRunning());
    EXPECT_EQ(overlay.formatted(), "00:10");
    clock.advance(500ms);
    EXPECT_EQ(overlay.formatted(), "00:10");
    clock.advance(100ms);
    EXPECT_EQ(overlay.formatted(), "00:09");
    clock.advance(8900ms);
    EXPECT_EQ(overlay.formatted(), "00:01");
    clock.advance(100ms);
    EXPECT_EQ(overlay.formatted(), "00:00");
    // At 9.6 s the 0.4 s left already shows as zero, but the countdown runs on until the full 10 s
    // are over.
    EXPECT_TRUE(overlay.isRunning());
    clock.advance(400ms);
    EXPECT_FALSE(overlay.isRunning());
    EXPECT_EQ(overlay.remaining.get(), 0);
    EXPECT_EQ(clock.pendingTimerCount(), 0u);

    // Written while running, the countdown goes on from the written value.
    overlay.start();
    clock.advance(1s);
    overlay.remaining = 100;
    clock.advance(2500ms);
    // The second that passed before the write no longer counts: 100 - 2.5 = 97.5.
    EXPECT_NEAR(overlay.remaining.get(), 97.5, 1e-9);
    overlay.start(); // a restart leaves one timer
    EXPECT_EQ(clock.pendingTimerCount(), 1u);
    overlay.stop();
    EXPECT_EQ(overlay.formatted(), "00:00");
    EXPECT_FALSE(overlay.isRunning());

    overlay.totalSeconds = -5;
    overlay.start();
    // A negative total starts at 0, and the run is over by the next tick.
    EXPECT_EQ(overlay.remaining.get(), 0);
    clock.advance(100ms);
    EXPECT_FALSE(overlay.isRunning());
}

TEST(CountdownOverlayEffect, ItsTimerEndsWithTheOverlayAndTicksRedraw)
{
    platform::ManualClock clock;
    {
        CountdownOverlayEffect overlay(clock, clock);
        overlay.start();
        const auto first = overlay.currentTexture(device());
        EXPECT_EQ(overlay.currentTexture(device()), first);
        clock.advance(100ms);
        // The 9.9 s left still reads 00:10, so the new texture comes from the tick itself, not
        // from a changed text.
        EXPECT_NE(overlay.currentTexture(device()), first);
        EXPECT_EQ(clock.pendingTimerCount(), 1u);
    }
    EXPECT_EQ(clock.pendingTimerCount(), 0u);
    // Time moves on after the overlay is gone; a timer left behind would call into a destroyed
    // object.
    clock.advance(1s);
}
