/*
 * Checks both directions between RecordingManager and a noting recording service. State set on the
 * service shows in the mirror only after the main queue has turned, so the tests read the old
 * value first and then spin until the new one arrives. Commands go the other way and have reached
 * the service by the time the call returns.
 */
#include "Production/RecordingManager.h"
#include "ProductionTestRig.h"

#include <gtest/gtest.h>

using namespace tessaroy;
using production::RecordingManager;

namespace {

TEST(RecordingManager, MirrorsTheServiceOneMainQueueTurnBehind)
{
    test::NotedRecordingService service;
    service.isRecording = true;
    service.elapsed = 12.5;
    service.outputURL = QUrl::fromLocalFile("/tmp/take.mov");
    service.lastError = QStringLiteral("Disk full");
    service.isRecordActionAvailable = true;

    RecordingManager mirror(service);
    // The service was filled in before the mirror was built, yet the mirror starts from its own
    // defaults.
    EXPECT_FALSE(mirror.isRecording.get());
    EXPECT_EQ(mirror.elapsed.get(), 0.0);
    EXPECT_FALSE(mirror.outputURL.get());
    EXPECT_FALSE(mirror.lastError.get());
    EXPECT_FALSE(mirror.isRecordActionAvailable.get());

    ASSERT_TRUE(test::spinUntil([&] { return mirror.isRecording.get(); }));
    // Only isRecording was waited for, so the other four values must have arrived by then as well.
    EXPECT_EQ(mirror.elapsed.get(), 12.5);
    EXPECT_EQ(mirror.outputURL.get(), QUrl::fromLocalFile("/tmp/take.mov"));
    EXPECT_EQ(mirror.lastError.get(), QStringLiteral("Disk full"));
    EXPECT_TRUE(mirror.isRecordActionAvailable.get());

    service.elapsed = 13.0;
    EXPECT_EQ(mirror.elapsed.get(), 12.5);
    EXPECT_TRUE(test::spinUntil([&] { return mirror.elapsed.get() == 13.0; }));
}

TEST(RecordingManager, BothCommandsToggleAndAvailabilityComesBack)
{
    test::NotedRecordingService service;
    RecordingManager mirror(service);
    mirror.stopRecording(); // not recording: starts one
    EXPECT_TRUE(service.isRecording.get());
    mirror.startRecording(); // recording: stops it
    EXPECT_FALSE(service.isRecording.get());
    // The container is passed on with both commands, even the one that stops, and is mov when the
    // caller names none.
    EXPECT_EQ(service.containers,
        (std::vector<production::RecordingContainer> {
            production::RecordingContainer::mov, production::RecordingContainer::mov}));

    mirror.updateAvailability(true);
    EXPECT_EQ(service.availabilityUpdates, std::vector<bool> {true});
    EXPECT_TRUE(test::spinUntil([&] { return mirror.isRecordActionAvailable.get(); }));
}

} // namespace
