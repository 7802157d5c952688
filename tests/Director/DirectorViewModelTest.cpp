#include "Director/DirectorViewModel.h"
#include "Platform/Observe/NotificationNames.h"
#include "Platform/Time/ManualClock.h"
#include "Support/EventLoop.h"
#include "Support/ViscaCameraSimulator.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace tessaroy::director {
namespace {

// A camera's picture: a photograph from Debian's opencv-doc package, or a plain wall.
platform::SharedPixelBuffer pictureFrom(const cv::Mat& bgr)
{
    auto buffer = platform::PixelBuffer::make(platform::PixelBufferFormat::bgra8, bgr.cols, bgr.rows).value();
    const auto plane = buffer->mutablePlane(0);
    cv::Mat bgra(plane.height, plane.width, CV_8UC4, plane.data, plane.bytesPerRow);
    cv::cvtColor(bgr, bgra, cv::COLOR_BGR2BGRA);
    return buffer;
}

std::int16_t panOf(const QByteArray& absolutePosition)
{
    std::uint16_t value = 0;
    for (int index = 5; index < 9; ++index)
        value = std::uint16_t((value << 4) | (std::uint8_t(absolutePosition[index]) & 0x0F));
    return std::int16_t(value);
}

TEST(DirectorViewModelTest, CutsToTheCameraShowingAPersonAndTurnsItsHeadTowardsThem)
{
    const QString photo = QStringLiteral("/usr/share/doc/opencv-doc/examples/data/basketball1.png");
    if (!QFileInfo::exists(photo))
        GTEST_SKIP() << "opencv-doc is not installed (scripts/install-deps)";
    const auto person = pictureFrom(cv::imread(photo.toStdString(), cv::IMREAD_COLOR));
    const auto wall = pictureFrom(cv::Mat(480, 640, CV_8UC3, cv::Scalar(180, 170, 160)));

    platform::ManualClock clock;
    platform::NotificationCenter notifications;
    test::ViscaCameraSimulator head {clock};
    QList<DirectorDecision> decisions;
    const auto observer = notifications.addObserver(platform::NotificationNames::aiEngineerSwitchRequest,
        [&](const platform::Notification& notification) {
            decisions.append(notification.userInfo.value(DirectorDecision::userInfoKey).value<DirectorDecision>());
        });
    DirectorViewModel director {
        {clock, clock, notifications, std::make_unique<platform::OpenCvPeopleAndFacesDetector>()}};

    QCoro::waitFor(director.start());
    EXPECT_TRUE(director.state.isEnabled);
    QCoro::waitFor(director.addCamera({.name = "Wide", .sourceID = "wide", .priority = 10}));
    const CameraConfig ptz {.name = "PTZ", .sourceID = "ptz", .isPTZ = true, .ptzAddress = "127.0.0.1",
        .ptzPort = head.udpPort(), .priority = 10};
    QCoro::waitFor(director.addCamera(ptz));
    // Registered once per source id, however often it is added.
    QCoro::waitFor(director.addCamera(ptz));
    EXPECT_EQ(QCoro::waitFor(director.directorMetrics()).cameraCount, 2);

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

} // namespace
} // namespace tessaroy::director
