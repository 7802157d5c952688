/*
 * Checks that an environment variable decides which microphones the app offers. A MicrophoneChoice
 * is read from the environment, its inputs go to a device manager with fake cameras, and the
 * listed names are compared. The test microphone's input is also opened and run on a manual clock.
 */
#include "App/MicrophoneChoice.h"
#include "Devices/DeviceManager.h"
#include "Platform/Capture/CameraCaptureHub.h"
#include "Platform/Capture/fake/FakeCameraBackend.h"
#include "Platform/Time/ManualClock.h"
#include "Support/EventLoop.h"

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

using namespace tessaroy;

namespace {

// The microphone names the device manager lists on the chosen inputs.
std::vector<std::string> listedMicrophones(const app::MicrophoneChoice& choice)
{
    platform::FakeCameraBackend cameras;
    platform::ManualClock clock(1'000'000'000);
    platform::CameraCaptureHub hub(cameras, clock);
    // Serves as a count of users: the manager gets a copy, and once only this pointer is left,
    // nothing made on the devices remains. Waiting for that keeps the cameras, clock and hub alive
    // long enough.
    const auto users = std::make_shared<int>();
    std::vector<std::string> names;
    {
        const auto manager = QCoro::waitFor(
            devices::DeviceManager::create({cameras, choice.inputs(), hub, clock, clock, users}));
        const auto found = QCoro::waitFor(manager->discoverDevices(true));
        EXPECT_TRUE(found);
        if (found)
            for (const devices::AudioDeviceInfo& microphone : found->audio)
                names.push_back(microphone.displayName);
    }
    // The devices outlive what was made on them.
    EXPECT_TRUE(test::spinUntil([&] { return users.use_count() == 1; }));
    return names;
}

TEST(MicrophoneChoiceTest, TheTestMicrophoneIsListedAndOpenedOnlyWithTheVariableSet)
{
    qputenv(app::MicrophoneChoice::testMicrophoneVariable, "1");
    const app::MicrophoneChoice chosen = app::MicrophoneChoice::fromEnvironment();
    // `chosen` has made its choice already; clearing the variable now lets `machine` below see an
    // environment without it.
    qunsetenv(app::MicrophoneChoice::testMicrophoneVariable);
    EXPECT_TRUE(chosen.usesTestMicrophone());
    EXPECT_EQ(listedMicrophones(chosen), std::vector<std::string> {"Test Microphone"});

    // Its input is the tone, delivering on the host clock.
    platform::ManualClock clock(0);
    const std::unique_ptr<audio::AudioInput> input = chosen.inputFactory(clock)();
    std::atomic<int> blocks = 0;
    // Only blocks that hold a value are counted; an error adds 0.
    ASSERT_TRUE(input->start([&](auto block) { blocks += block.has_value(); }));
    // Time moves only here, so 22 ms of it must bring exactly one block.
    clock.advance(std::chrono::milliseconds(22));
    EXPECT_TRUE(test::spinUntil([&] { return blocks.load() == 1; }));
    input->stop();

    const app::MicrophoneChoice machine = app::MicrophoneChoice::fromEnvironment();
    EXPECT_FALSE(machine.usesTestMicrophone());
    // The machine may have no microphone at all; an empty list passes too.
    for (const std::string& name : listedMicrophones(machine))
        EXPECT_NE(name, "Test Microphone");
}

} // namespace
