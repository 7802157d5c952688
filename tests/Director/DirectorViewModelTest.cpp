/*
 * Runs the director as a whole through DirectorViewModel: frames and audio go in, and published
 * state, switch requests and VISCA commands come out. The tests play the surroundings, with an
 * observer that answers switch requests as a switcher would and a simulated PTZ head on loopback.
 * Refreshes, polls and decision cycles follow a manual clock, while detection and network replies
 * take real time. A test therefore moves the clock and then spins the event loop until the result
 * has arrived. Most tests share a fixture with a scripted detector; the first two bring their own.
 */
#include "Director/DirectorViewModel.h"
#include "Platform/Observe/NotificationNames.h"
#include "Platform/Time/ManualClock.h"
#include "Platform/Time/SystemWallClock.h"
#include "ScriptedDetector.h"
#include "Support/EventLoop.h"
#include "Support/OpenCvDocPictures.h"
#include "Support/ViscaCameraSimulator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <set>
#include <thread>

namespace tessaroy::director {
namespace {

std::int16_t panOf(const QByteArray& absolutePosition)
{
    std::uint16_t value = 0;
    for (int index = 5; index < 9; ++index)
        value = std::uint16_t((value << 4) | (std::uint8_t(absolutePosition[index]) & 0x0F));
    return std::int16_t(value);
}

TEST(DirectorViewModelTest, CutsToTheCameraShowingAPersonAndTurnsItsHeadTowardsThem)
{
    const cv::Mat photo = test::openCvDocPicture("basketball1.png");
    if (photo.empty())
        GTEST_SKIP() << "opencv-doc is not installed (scripts/install-deps)";
    const auto person = test::bgraFrameOf(photo);
    // An evenly coloured picture gives the detector nobody to find, so the other camera is the
    // only one with a person.
    const auto wall = test::bgraFrameOf(cv::Mat(480, 640, CV_8UC3, cv::Scalar(180, 170, 160)));

    platform::ManualClock clock;
    platform::NotificationCenter notifications;
    test::ViscaCameraSimulator head {clock};
    QList<DirectorDecision> decisions;
    // The manual clock serves as both timer source and wall clock, so sightings age only when the
    // test moves it.
    DirectorViewModel director {
        {clock, clock, notifications, std::make_unique<platform::OpenCvPeopleAndFacesDetector>()}};
    // Answered as the switcher does: the source goes on program.
    const auto observer = notifications.addObserver(platform::NotificationNames::aiEngineerSwitchRequest,
        [&](const platform::Notification& notification) {
            decisions.append(
                notification.userInfo.value(DirectorDecision::userInfoKey).value<DirectorDecision>());
            director.setCurrentProgram(decisions.last().toSourceID);
        });

    QCoro::waitFor(director.start());
    EXPECT_TRUE(director.state.isEnabled);
    QCoro::waitFor(director.addCamera({.name = "Wide", .sourceID = "wide", .priority = 10}));
    const CameraConfig ptz {.name = "PTZ",
        .sourceID = "ptz",
        .isPTZ = true,
        .ptzAddress = "127.0.0.1",
        .ptzPort = head.udpPort(),
        .priority = 10};
    QCoro::waitFor(director.addCamera(ptz));
    // Registered once per source id, however often it is added.
    QCoro::waitFor(director.addCamera(ptz));
    EXPECT_EQ(QCoro::waitFor(director.directorMetrics()).cameraCount, 2);

    // Picks the absolute pan/tilt commands out of everything the head received, inquiries
    // included. Byte 0 carries the address, so the comparison starts at byte 1.
    const auto absolutePositions = [&] {
        QList<QByteArray> sent;
        for (const auto& packet : head.received()) {
            if (packet.payload.mid(1, 3) == QByteArray::fromHex("010602"))
                sent.append(packet.payload);
        }
        return sent;
    };
    // Both cameras keep sending frames while the clock moves on in decision cycles.
    for (int cycle = 0; cycle < 40 && (decisions.isEmpty() || absolutePositions().isEmpty()); ++cycle) {
        QCoro::waitFor(director.publishFrame("wide", wall, {}, 0));
        QCoro::waitFor(director.publishFrame("ptz", person, {}, 0));
        // The clock moves on only once both are analysed, so what was seen is still fresh.
        const auto analysed = std::uint64_t(2 * (cycle + 1));
        ASSERT_TRUE(test::spinUntil(
            [&] { return QCoro::waitFor(director.trackerMetrics()).totalFramesProcessed >= analysed; },
            std::chrono::seconds(30)));
        clock.advance(Director::cycleInterval);
        // Not asserted, because a single cycle may bring nothing yet. The wait gives the request
        // and the UDP packets real time to arrive before the loop checks again.
        test::spinUntil([&] { return !decisions.isEmpty() && !absolutePositions().isEmpty(); },
            std::chrono::milliseconds(250));
    }
    ASSERT_EQ(decisions.size(), 1);
    EXPECT_EQ(decisions[0].toSourceID, "ptz");
    EXPECT_EQ(decisions[0].reason, DirectorDecision::Reason::varietySwitch);
    // The man stands left of the middle: the head pans left.
    ASSERT_FALSE(absolutePositions().isEmpty());
    EXPECT_LT(panOf(absolutePositions().first()), 0);

    QCoro::waitFor(director.stop());
    EXPECT_FALSE(director.state.isEnabled);
}

// A detector slower than its camera: by the time it answers, the camera's next frame waits.
class SlowerThanItsCameraDetector final : public platform::PeopleAndFacesDetector {
public:
    explicit SlowerThanItsCameraDetector(std::function<void()> nextFrame)
        : nextFrame_(std::move(nextFrame))
    {
    }

    platform::PeopleAndFacesFound detect(const platform::PixelBuffer&, const QString&) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(70));
        // Publishing before returning means that a new frame is already waiting whenever an
        // analysis ends, so the tracker never runs out of work.
        nextFrame_();
        return {};
    }

private:
    std::function<void()> nextFrame_;
};

TEST(DirectorViewModelTest, AnalysesSlowerThanTheFramesLeaveTheDirectorTimeForItsOtherWork)
{
    platform::ManualClock timers;
    platform::NotificationCenter notifications;
    const auto frame = platform::PixelBuffer::make(platform::PixelBufferFormat::bgra8, 64, 64).value();
    // Atomic, so that the detector can read it from another thread while the test clears it.
    std::atomic<bool> filming {true};
    // The detector's callback is created before the director it publishes to. The pointer is set
    // below, ahead of the first frame, which is what first leads to a call.
    DirectorViewModel* filmed = nullptr;
    // The detector really sleeps, so frame times come from the system clock. The manual timers are
    // never advanced, which keeps timed work out of this test.
    DirectorViewModel director {{timers, platform::SystemWallClock::shared(), notifications,
        std::make_unique<SlowerThanItsCameraDetector>([&] {
            if (filming)
                filmed->publishFrame("desk", frame, {}, 0);
        })}};
    filmed = &director;
    QCoro::waitFor(director.start());
    QCoro::waitFor(director.publishFrame("desk", frame, {}, 0));
    // More than three frames show that the detector now feeds itself, beyond the one frame
    // published here.
    ASSERT_TRUE(test::spinUntil([&] { return director.frameBusStats().totalFramesPublished > 3; }));
    // Asked while analyses follow each other without a gap. If the tracker took each waiting frame
    // before anything else, this request would not be answered and the wait would run out.
    auto metrics = director.trackerMetrics();
    EXPECT_TRUE(test::spinUntil([&] { return metrics.isReady(); }, std::chrono::seconds(10)));
    // Ends the chain; otherwise every analysis would publish another frame while the director is
    // being stopped.
    filming = false;
    QCoro::waitFor(std::move(metrics));
    QCoro::waitFor(director.stop());
}

// A person in the middle of every frame, on a manual clock.
class DirectorViewModelStateTest : public ::testing::Test {
protected:
    DirectorViewModelStateTest()
    {
        // The box is centred at (0.5, 0.5) and the person is found with a confidence of 0.9.
        platform::VisionDetection person {QRectF(0.4, 0.2, 0.2, 0.6), 0.9f};
        // The detector receives the address of failingDetections, so a test can still choose the
        // failing ones after the director has been built.
        director
            = std::make_unique<DirectorViewModel>(DirectorViewModel::Environment {clock, clock, notifications,
                std::make_unique<ScriptedDetector>(
                    platform::PeopleAndFacesFound {{person}, {}}, detections, &failingDetections)});
        observer = notifications.addObserver(platform::NotificationNames::aiEngineerSwitchRequest,
            [this](const platform::Notification& notification) {
                requests.append(
                    notification.userInfo.value(DirectorDecision::userInfoKey).value<DirectorDecision>());
                if (switcherTakes)
                    director->setCurrentProgram(requests.last().toSourceID);
            });
        // A refresh stores the subjects once each time (as does an analysis).
        refreshes = director->state.subjects.didChange.connect([this](const auto&) { ++refreshCount; });
    }

    // Lets one refresh of the state run on the clock.
    void refresh()
    {
        // The count is read before the clock moves, so a quick refresh is not missed. An analysis
        // raises it as well, so a test should wait for its frames to be analysed before calling
        // this.
        const int before = refreshCount;
        clock.advance(DirectorViewModel::refreshInterval);
        ASSERT_TRUE(test::spinUntil([&] { return refreshCount > before; }));
    }

    // The PTZ camera "ptz", answering at the simulated head on loopback.
    void addPTZCameraAt(const test::ViscaCameraSimulator& head)
    {
        QCoro::waitFor(director->addCamera({.name = "PTZ",
            .sourceID = "ptz",
            .isPTZ = true,
            .ptzAddress = "127.0.0.1",
            .ptzPort = head.udpPort()}));
    }

    platform::ManualClock clock;
    platform::NotificationCenter notifications;
    int detections = 0;
    // The detections that throw, counting from 1.
    std::set<int> failingDetections;
    // Declared after the clock, the notification center and the detector's data, so that it is
    // destroyed before them.
    std::unique_ptr<DirectorViewModel> director;
    // Both subscriptions are declared after the director and therefore end before it goes; the
    // observer's callback uses it.
    platform::Subscription observer;
    platform::Subscription refreshes;
    QList<DirectorDecision> requests;
    // Whether the stand-in switcher puts the requested source on program.
    bool switcherTakes = true;
    int refreshCount = 0;
    platform::SharedPixelBuffer frame
        = platform::PixelBuffer::make(platform::PixelBufferFormat::bgra8, 64, 64).value();
};

TEST_F(DirectorViewModelStateTest, TheStateMirrorsTheEnginesWhileTheDirectorRuns)
{
    AIEngineerState& state = director->state;
    EXPECT_FALSE(state.isEnabled.get());
    EXPECT_EQ(state.settings.get(), AIEngineerSettings {});
    QCoro::waitFor(director->start());
    EXPECT_TRUE(state.isEnabled.get());
    EXPECT_TRUE(state.isProcessing.get());

    QCoro::waitFor(director->addCamera({.name = "Desk", .sourceID = "desk"}));
    QCoro::waitFor(director->addCamera({.name = "Desk", .sourceID = "desk"}));
    EXPECT_EQ(state.cameraConfigs->size(), 2) << "listed each time";
    EXPECT_EQ(QCoro::waitFor(director->directorMetrics()).cameraCount, 1) << "registered once";
    EXPECT_EQ(director->cameraConfig("desk")->name, "Desk");

    QCoro::waitFor(director->publishFrame("desk", frame, {}, 0));
    // A source of sound alone is analysed from its first block.
    director->publishAudio("microphone", std::vector<float>(1024, 0.5f));
    // The refresh publishes what the tracker holds at that moment, so the frame has to be analysed
    // first.
    ASSERT_TRUE(test::spinUntil(
        [&] { return QCoro::waitFor(director->trackerMetrics()).totalFramesProcessed == 1; }));
    refresh();
    EXPECT_EQ(state.subjects->size(), 1);
    ASSERT_TRUE(state.audioStates->contains("microphone"));
    // A constant 0.5 has an RMS of 0.5, about -6 dB, which is roughly 0.9 on the 60 dB scale.
    EXPECT_GT(state.audioStates->value("microphone").loudness, 0.5f);
    ASSERT_EQ(director->subjects("desk").size(), 1);
    EXPECT_TRUE(director->subjects("other").isEmpty());

    // A forced switch reaches the state and the switcher like an automatic one.
    QCoro::waitFor(director->forceSwitch("desk"));
    ASSERT_TRUE(test::spinUntil([&] { return !requests.isEmpty(); }));
    EXPECT_EQ(requests[0].reason, DirectorDecision::Reason::manualOverride);
    // The last decision is set by the switch itself, while the total and the history below are
    // read after a refresh.
    EXPECT_EQ(state.lastDecision.get(), requests[0]);
    EXPECT_TRUE(director->isCurrentProgram("desk"));
    refresh();
    EXPECT_EQ(state.totalDecisions.get(), 1);
    EXPECT_EQ(state.recentDecisions->size(), 1);
    // refresh() waits only for the subjects; the score may land later and needs its own wait.
    ASSERT_TRUE(test::spinUntil([&] { return director->shotScore("desk").has_value(); }));

    QCoro::waitFor(director->setPrimarySubject(std::nullopt));
    EXPECT_FALSE(state.primarySubjectID.get());
    // With one person in view the choice has a single possible outcome, which the next check
    // compares by id.
    QCoro::waitFor(director->autoSelectPrimarySubject());
    EXPECT_EQ(state.primarySubjectID.get(), director->subjects("desk").first().id);

    // Pausing ends the processing but leaves the director enabled; stopping clears both flags.
    QCoro::waitFor(director->pause());
    EXPECT_TRUE(state.isEnabled.get());
    EXPECT_FALSE(state.isProcessing.get());
    QCoro::waitFor(director->stop());
    EXPECT_FALSE(state.isEnabled.get());
    EXPECT_FALSE(state.isProcessing.get());
    EXPECT_EQ(state.subjects->size(), 1) << "a stop keeps what was seen";
    // One removal takes out both entries listed under this source id.
    QCoro::waitFor(director->removeCamera("desk"));
    EXPECT_TRUE(state.cameraConfigs->isEmpty());
    EXPECT_EQ(QCoro::waitFor(director->directorMetrics()).cameraCount, 0);
}

TEST_F(DirectorViewModelStateTest, TheStateListsWhatTheDetectorConfirmedWithinTheHold)
{
    AIEngineerState& state = director->state;
    QCoro::waitFor(director->start());
    QCoro::waitFor(director->addCamera({.name = "Desk", .sourceID = "desk"}));
    QCoro::waitFor(director->publishFrame("desk", frame, {}, 0));
    ASSERT_TRUE(test::spinUntil(
        [&] { return QCoro::waitFor(director->trackerMetrics()).totalFramesProcessed == 1; }));
    refresh();
    ASSERT_EQ(state.subjects->size(), 1);
    // Frames are numbered from 1 as they are published. The 0 passed along with the frame is its
    // host time, not its number.
    EXPECT_EQ(state.subjects->first().frameNumber, 1u) << "the frame it was found in";

    // The settings' threshold is what a switch's score must pass: the person seen at 0.9 stays listed.
    AIEngineerSettings settings;
    settings.confidenceThreshold = 0.95f;
    QCoro::waitFor(director->updateSettings(settings));
    refresh();
    EXPECT_EQ(state.subjects->size(), 1);

    // No detection confirms them any more: gone once the hold has passed.
    clock.advance(std::chrono::seconds(2));
    refresh();
    EXPECT_TRUE(state.subjects->isEmpty());
    QCoro::waitFor(director->stop());
}

TEST_F(DirectorViewModelStateTest, AFailedAnalysisIsShownAndTheNextFrameIsAnalysed)
{
    AIEngineerState& state = director->state;
    // The first detection throws and the second succeeds, which gives one failed and one processed
    // frame in turn.
    failingDetections = {1};
    QCoro::waitFor(director->start());
    QCoro::waitFor(director->addCamera({.name = "Desk", .sourceID = "desk"}));
    QCoro::waitFor(director->publishFrame("desk", frame, {}, 0));
    ASSERT_TRUE(
        test::spinUntil([&] { return QCoro::waitFor(director->trackerMetrics()).failedFrames == 1; }));
    refresh();
    // The refresh's subjects can land before the rest of its reading: wait for what is asked.
    const auto message = [&] { return state.errorMessage.get().value_or(QString()); };
    EXPECT_TRUE(test::spinUntil([&] { return message().contains("Tracking failed on desk"); }))
        << message().toStdString();
    // A failed analysis is reported, but it does not halt the processing.
    EXPECT_TRUE(state.isProcessing.get());

    // Puts the next frame more than an analysis period after the failed one, so that it is due.
    clock.advance(std::chrono::milliseconds(100));
    QCoro::waitFor(director->publishFrame("desk", frame, {}, 0));
    // The failed frame is not counted as processed, so the second one brings the total to 1.
    ASSERT_TRUE(test::spinUntil(
        [&] { return QCoro::waitFor(director->trackerMetrics()).totalFramesProcessed == 1; }));
    refresh();
    EXPECT_EQ(state.subjects->size(), 1);
    // The two analyses were a refresh and 100 ms apart.
    const double seconds
        = double((DirectorViewModel::refreshInterval + std::chrono::milliseconds(100)).count()) / 1000;
    EXPECT_TRUE(test::spinUntil([&] { return std::abs(state.fps.get() - 1 / seconds) < 0.01; }))
        << state.fps.get();
    QCoro::waitFor(director->stop());
}

TEST_F(DirectorViewModelStateTest, APTZCameraIsConnectedFollowedAndLetGo)
{
    test::ViscaCameraSimulator head {clock};
    AIEngineerState& state = director->state;
    // No camera is registered under this id yet, so the call returns an error instead of a result.
    const auto home = QCoro::waitFor(director->ptzGoHome("ptz"));
    ASSERT_FALSE(home);
    EXPECT_EQ(home.error().description(), "Not connected to camera");

    addPTZCameraAt(head);
    // An address without a port: no driver.
    QCoro::waitFor(
        director->addCamera({.name = "Half", .sourceID = "half", .isPTZ = true, .ptzAddress = "127.0.0.1"}));
    // Asked once while the director is off: where it points, and no link claimed that nobody watches.
    ASSERT_TRUE(test::spinUntil([&] { return state.ptzPositions->contains("ptz"); }));
    EXPECT_EQ(state.ptzLinks->value("ptz"), PTZLink::notAsked);
    EXPECT_FALSE(state.ptzConnected->value("ptz"));
    // value() also gives false for a missing key; only contains() shows that "half" never got an
    // entry.
    EXPECT_FALSE(state.ptzConnected->contains("half"));
    EXPECT_FALSE(state.errorMessage.get());
    // Commands reach the head while the director is off: being asked for its position and being
    // driven are separate matters.
    EXPECT_TRUE(QCoro::waitFor(director->ptzGoHome("ptz")));

    Subject subject;
    subject.boundingBox = QRectF(0.1, 0.4, 0.2, 0.4);
    subject.sourceID = "ptz";
    // Following is requested before the start and has to survive it, as the check after the
    // refresh shows.
    QCoro::waitFor(director->startPTZFollow("ptz", subject));
    EXPECT_TRUE(state.ptzFollowing->value("ptz"));
    QCoro::waitFor(director->start());
    refresh();
    EXPECT_TRUE(state.ptzFollowing->value("ptz")) << "the scheduler follows";
    QCoro::waitFor(director->stopPTZFollow("ptz"));
    EXPECT_FALSE(state.ptzFollowing->value("ptz"));

    QCoro::waitFor(director->removeCamera("ptz"));
    // Removal drops the entry itself and does not merely set it to false. The link goes too, so
    // the next call home fails as it did before the camera was added.
    EXPECT_FALSE(state.ptzConnected->contains("ptz"));
    EXPECT_FALSE(QCoro::waitFor(director->ptzGoHome("ptz")));
    QCoro::waitFor(director->stop());
}

TEST_F(DirectorViewModelStateTest, EachAnalysisPutsItsSubjectsInTheStateWithoutWaitingForARefresh)
{
    AIEngineerState& state = director->state;
    QCoro::waitFor(director->start());
    // Frames a little more than an analysis period apart, all before the first refresh is due: the
    // subjects come with the analyses alone.
    const auto apart = std::chrono::milliseconds(70);
    for (std::uint64_t frameNumber = 1; frameNumber <= 2; ++frameNumber) {
        SCOPED_TRACE(frameNumber);
        QCoro::waitFor(director->publishFrame("desk", frame, {}, frameNumber));
        ASSERT_TRUE(test::spinUntil([&] {
            const QList<Subject> subjects = state.subjects;
            // The host time tells the second analysis from the first, as the list holds one person
            // both times. A size of 1 also shows that the new sighting replaces the old one.
            return subjects.size() == 1 && subjects.first().frameHostTime == frameNumber;
        }));
        clock.advance(apart);
    }
    // Two analyses store the subjects twice; a refresh in between would have made it 3.
    EXPECT_EQ(refreshCount, 2) << "no refresh came between";
    QCoro::waitFor(director->stop());
}

TEST_F(DirectorViewModelStateTest, APTZCameraReadsAsItAnswersAndShowsWhereItSaysItPoints)
{
    test::ViscaCameraSimulator head {clock};
    // Head units are scaled by 2448 to the published range: 1224 / 2448 = 0.5, and -1224 further
    // down gives -0.5.
    head.placeHead({1224, 0, 0});
    AIEngineerState& state = director->state;
    const auto poll = [&] { clock.advance(DirectorViewModel::ptzPollInterval); };
    QCoro::waitFor(director->start());
    addPTZCameraAt(head);
    // No poll is needed for the first answer, since adding the camera to a running director asks
    // the head at once.
    ASSERT_TRUE(test::spinUntil([&] { return state.ptzConnected->value("ptz"); }));
    EXPECT_EQ(state.ptzPositions->value("ptz"), (PTZPosition {0.5f, 0, 0}));
    EXPECT_EQ(state.ptzLinks->value("ptz"), PTZLink::connected);

    // Gone from the network: the next inquiry goes unanswered, the last answer stays shown.
    head.setSilent(true);
    poll();
    ASSERT_TRUE(test::spinUntil(
        [&] { return state.ptzLinks->value("ptz") == PTZLink::notAnswering; }, std::chrono::seconds(10)));
    EXPECT_FALSE(state.ptzConnected->value("ptz"));
    // The position is kept on purpose although the link is down: it is the last place the head
    // reported.
    EXPECT_EQ(state.ptzPositions->value("ptz"), (PTZPosition {0.5f, 0, 0}));

    // Back, and moved meanwhile by hand: the state reads what the head says.
    head.setSilent(false);
    head.placeHead({-1224, 0, 0});
    // A single inquiry restores the link; the camera does not have to be added again.
    poll();
    ASSERT_TRUE(test::spinUntil([&] { return state.ptzConnected->value("ptz"); }, std::chrono::seconds(10)));
    EXPECT_EQ(state.ptzLinks->value("ptz"), PTZLink::connected);
    EXPECT_EQ(state.ptzPositions->value("ptz"), (PTZPosition {-0.5f, 0, 0}));

    // Removed: asked no more.
    QCoro::waitFor(director->removeCamera("ptz"));
    // Cleared after the removal, so anything found below was sent to a camera that is no longer
    // listed.
    head.clearReceived();
    poll();
    // The absence of a packet cannot be waited for, so the test allows a fixed real time in which
    // one would have arrived.
    test::spinFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(head.received().isEmpty());
    EXPECT_FALSE(state.ptzConnected->contains("ptz"));
}

TEST_F(
    DirectorViewModelStateTest, APTZCameraThatAnswersAgainClearsItsFailureAndIsAskedOnlyWhileTheDirectorRuns)
{
    test::ViscaCameraSimulator head {clock};
    // Silent before the camera is added, so already the first inquiry fails and sets the message.
    head.setSilent(true);
    AIEngineerState& state = director->state;
    const auto poll = [&] { clock.advance(DirectorViewModel::ptzPollInterval); };
    QCoro::waitFor(director->start());
    addPTZCameraAt(head);
    ASSERT_TRUE(test::spinUntil(
        [&] { return state.errorMessage.get().value_or(QString()).startsWith("PTZ connection failed: "); },
        std::chrono::seconds(10)));

    head.setSilent(false);
    poll();
    ASSERT_TRUE(test::spinUntil([&] { return state.ptzConnected->value("ptz"); }, std::chrono::seconds(10)));
    EXPECT_FALSE(state.errorMessage.get()) << "the camera answers again";

    QCoro::waitFor(director->stop());
    // After a stop the link does not stay connected on the strength of an old answer: nobody is
    // asking any more, and the state says so.
    EXPECT_EQ(state.ptzLinks->value("ptz"), PTZLink::notAsked);
    EXPECT_FALSE(state.ptzConnected->value("ptz"));
    head.clearReceived();
    // Two poll intervals pass, so an inquiry merely delayed by one would still show up.
    poll();
    poll();
    test::spinFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(head.received().isEmpty()) << "asked while the director is off";

    QCoro::waitFor(director->start());
    // The clock has not moved since the start, so this inquiry must come from start() itself and
    // not from the poll timer.
    ASSERT_TRUE(test::spinUntil([&] { return !head.received().isEmpty(); }, std::chrono::seconds(10)));
    EXPECT_TRUE(test::spinUntil([&] { return state.ptzConnected->value("ptz"); }, std::chrono::seconds(10)));
    QCoro::waitFor(director->stop());
}

TEST_F(DirectorViewModelStateTest, APTZCameraWhoseLinkCannotOpenReadsDisconnected)
{
    AIEngineerState& state = director->state;
    QCoro::waitFor(director->addCamera({.name = "PTZ",
        .sourceID = "ptz",
        .isPTZ = true,
        .ptzAddress = "no-such-camera.invalid",
        .ptzPort = 52381}));
    // Waits for the key and not for its value, because a missing entry would read as false from
    // the outset.
    ASSERT_TRUE(
        test::spinUntil([&] { return state.ptzConnected->contains("ptz"); }, std::chrono::seconds(10)));
    EXPECT_FALSE(state.ptzConnected->value("ptz"));
    // Disconnected means that the link could not be opened; a head that is reachable but silent
    // reads notAnswering instead. The director was never started, so the attempt made on adding
    // the camera is enough to report this.
    EXPECT_EQ(state.ptzLinks->value("ptz"), PTZLink::disconnected);
    EXPECT_TRUE(state.errorMessage.get().value_or(QString()).startsWith("PTZ connection failed: "));
}

} // namespace
} // namespace tessaroy::director
