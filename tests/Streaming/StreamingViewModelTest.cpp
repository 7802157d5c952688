/*
 * Checks how the view model turns the engine's states and statistics into the flag and texts that
 * a view shows. The model owns an engine of its own, which works on the fixture's clock and notes,
 * so a change in notes followed by advance runs through the engine's pipeline into the model's
 * observable values. Figures are also refreshed on the model's own statisticsPeriod, so a test
 * that needs new ones advances by that as well.
 */
#include "Streaming/StreamingViewModel.h"
#include "Platform/Log/LogCapture.h"
#include "StreamingEngineFixture.h"

namespace tessaroy::test {
namespace {

using namespace std::chrono_literals;

class StreamingViewModelTest : public StreamingEngineFixture {
protected:
    StreamingViewModelTest()
    {
        auto made = makeEngine();
        viewEngine = made.get();
        model = std::make_unique<streaming::StreamingViewModel>(
            std::move(made), std::make_shared<audio::AudioEngine>(), clock);
    }

    // Returns only when the start has ended, so the result and the status text can be compared at
    // once. A test that has to act during the start calls the model directly instead.
    std::expected<void, QString> startModel(QString url = QStringLiteral("rtmp://127.0.0.1:1935/live"))
    {
        return QCoro::waitFor(model->start(std::move(url), QStringLiteral("key-one")));
    }

    streaming::StreamingEngine* viewEngine = nullptr;
    std::unique_ptr<streaming::StreamingViewModel> model;
};

TEST_F(StreamingViewModelTest, StartsIdle)
{
    EXPECT_FALSE(model->isPublishing);
    EXPECT_EQ(model->statusMessage.get(), u"Linux - no audio session needed");
    EXPECT_EQ(
        model->selectedAudioSource.get(), production::StreamingViewModelInterface::AudioSource::microphone);
    EXPECT_FALSE(model->includePiPAudioInProgram);
    EXPECT_EQ(model->avSyncOffsetMs.get(), 0.0);
    EXPECT_TRUE(model->statisticsText->isEmpty());
}

TEST_F(StreamingViewModelTest, ALiveStreamShowsItsStateAndFigures)
{
    ASSERT_TRUE(startModel());
    EXPECT_TRUE(model->isPublishing);
    EXPECT_EQ(model->statusMessage.get(), u"✅ Live (Program output)");
    EXPECT_EQ(notes->publishes.at(0).streamKey, u"key-one");
    advance(streaming::StreamingViewModel::statisticsPeriod);
    EXPECT_TRUE(model->statisticsText->contains(u"Mb/s")) << model->statisticsText->toStdString();
    EXPECT_FALSE(model->statisticsText->contains(u"dropped")) << "nothing dropped, nothing said";
    // The sender's count has to pass through an engine cycle before the model can read it; the
    // advance by a statisticsPeriod covers both steps.
    notes->dropped = 7;
    advance(streaming::StreamingViewModel::statisticsPeriod);
    EXPECT_TRUE(model->statisticsText->contains(u"⚠️ 7 dropped")) << model->statisticsText->toStdString();

    // A dropped connection keeps the stream on air while it reconnects, then gives up.
    notes->standingAnswer = std::unexpected(QStringLiteral("Connection refused"));
    notes->failure = QStringLiteral("Broken pipe");
    advance(streaming::StreamingEngine::pipelinePeriod);
    EXPECT_TRUE(model->isPublishing);
    EXPECT_EQ(model->statusMessage.get(), u"Reconnecting...");
    // Zero takes the plural; only a count of 1, checked below, drops the s.
    EXPECT_TRUE(model->statisticsText->endsWith(u" · 0 reconnection attempts"))
        << model->statisticsText->toStdString();
    // The first attempt comes after 1 s and is refused. The second advance gives the model time to
    // write its figures again.
    advance(1s);
    advance(streaming::StreamingViewModel::statisticsPeriod);
    EXPECT_TRUE(model->statisticsText->endsWith(u" · 1 reconnection attempt"))
        << model->statisticsText->toStdString();
    // Four attempts are left. With waits doubling from 1 s the longest is 16 s, so each step is
    // long enough for at least one attempt, and the fifth step is spare.
    for (int attempt = 0; attempt < 5; ++attempt)
        advance(16s);
    EXPECT_FALSE(model->isPublishing);
    EXPECT_EQ(model->statusMessage.get(), u"❌ Error: Reconnection failed after 5 attempts");
    EXPECT_TRUE(model->statisticsText->endsWith(u" · 5 reconnection attempts"))
        << "the figures count the attempts the error names: " << model->statisticsText->toStdString();
}

TEST_F(StreamingViewModelTest, AStalledStreamSaysSoAndStaysOnAir)
{
    ASSERT_TRUE(startModel());
    notes->progress = {1, true};
    // This period lets the pipeline see the count of 1; the limit that follows is then spent
    // without any movement.
    advance(streaming::StreamingEngine::pipelinePeriod);
    advance(streaming::StreamingEngine::stallLimit);
    EXPECT_EQ(model->statusMessage.get(), u"Stalled");
    EXPECT_TRUE(model->isPublishing) << "Stop stays offered";
    // The count has moved and no write waits any more, so a single cycle brings the live text
    // back.
    notes->progress = {2, false};
    advance(streaming::StreamingEngine::pipelinePeriod);
    EXPECT_EQ(model->statusMessage.get(), u"✅ Live (Program output)");
}

TEST_F(StreamingViewModelTest, AFailedStartSaysWhy)
{
    notes->standingAnswer = std::unexpected(QStringLiteral("Connection refused"));
    const std::expected<void, QString> started = startModel();
    ASSERT_FALSE(started);
    EXPECT_EQ(started.error(), u"Connection failed: Connection refused");
    EXPECT_FALSE(model->isPublishing);
    EXPECT_EQ(model->statusMessage.get(), u"❌ Stream error: Connection failed: Connection refused");

    // The refusing answer still stands, yet the error names the configuration: the address is
    // turned down before a connection is tried.
    const std::expected<void, QString> refused = startModel(QStringLiteral("http://example.com/live"));
    ASSERT_FALSE(refused);
    EXPECT_TRUE(model->statusMessage->startsWith(u"❌ Stream error: Configuration invalid: "));
}

TEST_F(StreamingViewModelTest, AStopEndsIdle)
{
    ASSERT_TRUE(startModel());
    QCoro::waitFor(model->stop());
    EXPECT_FALSE(model->isPublishing);
    EXPECT_EQ(model->statusMessage.get(), u"✅ Stream stopped");
    EXPECT_TRUE(model->statisticsText->isEmpty());
    // A stop while idle runs the same way.
    QCoro::waitFor(model->stop());
    EXPECT_EQ(model->statusMessage.get(), u"✅ Stream stopped");
    // A stream whose end cannot be written is said so, and the stop still ends idle.
    ASSERT_TRUE(startModel());
    notes->closeAnswer = std::unexpected(QStringLiteral("Broken pipe"));
    // Has to exist before the stop, as the line it looks for is written while the stop runs.
    platform::LogCapture log;
    QCoro::waitFor(model->stop());
    EXPECT_TRUE(log.contains(u"StreamingEngine: Error closing stream: Broken pipe"));
    EXPECT_FALSE(model->isPublishing);
    EXPECT_EQ(model->statusMessage.get(), u"✅ Stream stopped");
}

TEST_F(StreamingViewModelTest, AStopDuringTheStartLeavesTheStopsWord)
{
    // Keeps the publish open, so that the stop below finds a start still under way.
    notes->standingAnswer.reset();
    auto starting = model->start(QStringLiteral("rtmp://127.0.0.1:1935/live"), QStringLiteral("key-one"));
    ASSERT_TRUE(spinUntil([&] { return notes->waiting(); }));
    QCoro::waitFor(model->stop());
    // The start ends after the stop and fails. Its result must not replace the stop's text with an
    // error, which the last check makes sure of.
    EXPECT_FALSE(QCoro::waitFor(std::move(starting)));
    EXPECT_FALSE(model->isPublishing);
    EXPECT_EQ(model->statusMessage.get(), u"✅ Stream stopped");
}

} // namespace
} // namespace tessaroy::test
