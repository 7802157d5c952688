#include "Streaming/IngestURL.h"
#include "Streaming/StreamConfiguration.h"
#include "Streaming/StreamStatus.h"
#include "Streaming/StreamingEngineError.h"
#include "Streaming/StreamingStatus.h"

#include <gtest/gtest.h>

namespace tessaroy::streaming {
namespace {

using State = StreamingStatus::State;

TEST(StreamRecords, DefaultConfiguration)
{
    const StreamConfiguration& configuration = StreamConfiguration::defaults();
    EXPECT_TRUE(configuration.rtmpURL.isEmpty());
    EXPECT_TRUE(configuration.streamKey.isEmpty());
    EXPECT_EQ(configuration.videoSettings.resolution, QSizeF(1920, 1080));
    EXPECT_EQ(configuration.videoSettings.frameRate, 30.0);
    EXPECT_EQ(configuration.videoSettings.bitrate, 2'500'000);
    EXPECT_EQ(configuration.videoSettings.keyFrameInterval, 30);
    EXPECT_EQ(configuration.videoSettings.codecType, u"H.264");
    EXPECT_EQ(configuration.audioSettings.sampleRate, 48'000.0);
    EXPECT_EQ(configuration.audioSettings.channelCount, 2);
    EXPECT_EQ(configuration.audioSettings.bitrate, 128'000);
    EXPECT_EQ(configuration.audioSettings.codecType, u"AAC");
    const auto& reconnection = configuration.reconnectionSettings;
    EXPECT_TRUE(reconnection.enabled);
    EXPECT_EQ(reconnection.maxAttempts, 5);
    EXPECT_EQ(reconnection.initialDelay, 1.0);
    EXPECT_EQ(reconnection.maxDelay, 30.0);
    EXPECT_EQ(reconnection.backoffMultiplier, 2.0);
    EXPECT_EQ(StreamConfiguration::ReconnectionSettings::defaults().maxAttempts, 5);
}

TEST(StreamRecords, DisconnectedStatusIsAllZero)
{
    const StreamingStatus& status = StreamingStatus::disconnected();
    EXPECT_EQ(status.state, State(State::Case::disconnected));
    EXPECT_FALSE(status.connectionTime);
    EXPECT_FALSE(status.publishingTime);
    EXPECT_EQ(status.bytesPublished + status.framesPublished + status.audioBuffersPublished, 0);
    EXPECT_EQ(status.currentBitrate + status.averageBitrate + status.connectionQuality, 0.0);
}

TEST(StreamRecords, StateEquality)
{
    struct Case {
        State a;
        State b;
        bool equal;
    };
    const Case cases[] = {
        {State::error(QStringLiteral("Timed out")), State::error(QStringLiteral("Timed out")), true},
        {State::error(QStringLiteral("Timed out")), State::error(QStringLiteral("timed out")), false},
        {State::error(QString()), State(State::Case::disconnected), false},
        {State(State::Case::connecting), State(State::Case::connecting), true},
        {State(State::Case::publishing), State(State::Case::reconnecting), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.a == c.b, c.equal) << c.a.message().toStdString() << " / " << c.b.message().toStdString();
}

TEST(StreamRecords, ErrorTexts)
{
    struct Case {
        StreamingEngineError error;
        const char* text;
    };
    const Case cases[] = {
        {StreamingEngineError::connectionFailed(QString()), "Connection failed: "},
        {StreamingEngineError::connectionFailed(QStringLiteral("refused")), "Connection failed: refused"},
        {StreamingEngineError::sampleBufferCreationFailed(
             QStringLiteral("Video sample buffer creation failed")),
            "Sample buffer creation failed: Video sample buffer creation failed"},
        {StreamingEngineError::pixelBufferCreationFailed(QStringLiteral("x")),
            "Pixel buffer creation failed: x"},
        {StreamingEngineError::configurationInvalid(QStringLiteral("y")), "Configuration invalid: y"},
        {StreamingEngineError::notPublishing(), "Stream is not currently publishing"},
        {StreamingEngineError::cancelled(), "Stream start was cancelled"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.error.errorDescription().toStdString(), c.text);
}

TEST(StreamRecords, TextValuedStatus)
{
    const std::pair<StreamStatus, const char*> texts[] = {
        {StreamStatus::disconnected, "Disconnected"},
        {StreamStatus::connecting, "Connecting..."},
        {StreamStatus::connected, "Live"},
        {StreamStatus::error, "Error"},
    };
    for (const auto& [status, text] : texts) {
        EXPECT_EQ(rawValue(status).toStdString(), text);
        EXPECT_EQ(displayText(status), rawValue(status));
        EXPECT_EQ(streamStatusFromRawValue(QString::fromUtf8(text)), status) << text;
    }
    for (const char* other : {"Connected", "live", "Connecting", ""})
        EXPECT_FALSE(streamStatusFromRawValue(QString::fromUtf8(other))) << other;
}

TEST(StreamRecords, IngestAddresses)
{
    struct Case {
        const char* url;
        bool taken;
    };
    const Case cases[] = {
        {"rtmp://127.0.0.1:1935/live", true},
        {"RTMPS://live.example.com/app", true},
        {"", false},
        {"   ", false},
        {"http://example.com/live", false},
        {"rtmp:///live", false},
        {"live.example.com/app", false},
        {"file:///etc/passwd", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!IngestURL::refusal(QString::fromUtf8(c.url)), c.taken) << c.url;
    EXPECT_EQ(IngestURL::redacted(QStringLiteral("rtmp://user:secret@host.example:1935/live/key?token=t")),
        u"rtmp://host.example:1935/…");
}

} // namespace
} // namespace tessaroy::streaming
