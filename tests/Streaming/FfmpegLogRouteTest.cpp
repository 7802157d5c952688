/*
 * Sends lines through FFmpeg's own logger while a key is registered and again after the
 * registration has gone out of scope, and checks what the capture then holds.
 */
#include "Platform/Log/LogCapture.h"
#include "Streaming/FfmpegLogRoute.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/log.h>
}

namespace tessaroy::streaming {
namespace {

TEST(FfmpegLogRoute, MasksTheKeysInUseInFFmpegsLines)
{
    FfmpegLogRoute::install();
    platform::LogCapture capture;
    {
        const FfmpegLogRoute::Registration mask = FfmpegLogRoute::mask(QStringLiteral("live_123 secret"));
        av_log(nullptr, AV_LOG_ERROR, "Server error: rtmp://host/live/live_123 secret refused\n");
        // av_log formats like printf, so %%20 comes out as %20: the key must also be found in its
        // percent-encoded form.
        av_log(nullptr, AV_LOG_ERROR, "Opening rtmp://host/live/live_123%%20secret\n");
    }
    av_log(nullptr, AV_LOG_ERROR, "after live_123 secret\n");
    EXPECT_TRUE(capture.contains(u"Server error: rtmp://host/live/<stream key> refused"));
    EXPECT_TRUE(capture.contains(u"Opening rtmp://host/live/<stream key>"));
    // Once the publish is over its key is no longer looked for.
    EXPECT_TRUE(capture.contains(u"after live_123 secret"));
}

} // namespace
} // namespace tessaroy::streaming
