/*
 * Checks the plain values of the PTZ module: error texts, driver type lookup, the factory's
 * results, and the capabilities and preset names a driver reports. No test here connects to a
 * camera, so a driver's answers come from what it holds itself. Coroutine calls go through
 * QCoro::waitFor, which runs each one to its end before the next line.
 */
#include "PTZ/PTZDriverFactory.h"
#include "PTZ/PTZError.h"
#include "PTZ/VISCAOverIPDriver.h"

#include <gtest/gtest.h>

#include "Platform/Runtime/Task.h"

namespace tessaroy::ptz {
namespace {

TEST(PTZErrorTest, Descriptions)
{
    const struct {
        PTZError error;
        const char* text;
    } cases[] = {
        {PTZError::connectionFailed("Driver deallocated"), "Connection failed: Driver deallocated"},
        {PTZError::commandFailed("Syntax error"), "Command failed: Syntax error"},
        {PTZError::communicationError(""), "Communication error: "},
        {PTZError::notConnected(), "Not connected to camera"},
        {PTZError::timeout(), "Operation timed out"},
        {PTZError::invalidPosition(), "Invalid position values"},
        {PTZError::unsupportedOperation(), "Operation not supported by this camera"},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(entry.error.description(), entry.text);
}

TEST(PTZDriverFactoryTest, DriverTypesAndDrivers)
{
    EXPECT_EQ(platform::fromRawValue<PTZDriverType>("VISCA over IP"), PTZDriverType::viscaOverIP);
    // The lookup is case-sensitive, so a name written in another case gives no type.
    EXPECT_EQ(platform::fromRawValue<PTZDriverType>("visca over ip"), std::nullopt);
    // Comparing with an array fixes both the order and the number of the types.
    EXPECT_EQ(platform::allCases<PTZDriverType>(),
        (std::array {PTZDriverType::viscaOverIP, PTZDriverType::onvif, PTZDriverType::ndi}));
    EXPECT_EQ(description(PTZDriverType::ndi), "NDI PTZ cameras");

    // The factory answers null for a type it builds no driver for, so a caller has to test the
    // result.
    EXPECT_EQ(PTZDriverFactory::createDriver(PTZDriverType::onvif, "cam", "10.0.0.5", 52381), nullptr);
    EXPECT_EQ(PTZDriverFactory::createDriver(PTZDriverType::ndi, "cam", "10.0.0.5", 52381), nullptr);
    const auto first = PTZDriverFactory::createDriver(PTZDriverType::viscaOverIP, "cam", "10.0.0.5", 52381);
    const auto second = PTZDriverFactory::createDriver(PTZDriverType::viscaOverIP, "cam", "10.0.0.5", 52381);
    ASSERT_TRUE(first && second);
    // The id belongs to the driver object, not to the camera: equal arguments still give different
    // ids.
    EXPECT_NE(first->id(), second->id());
    EXPECT_EQ(first->sourceID(), "cam");
    EXPECT_EQ(first->name(), "VISCA Camera (10.0.0.5)");
    EXPECT_EQ(std::dynamic_pointer_cast<VISCAOverIPDriver>(first)->connectionMode(), ConnectionMode::udp);
    EXPECT_FALSE(QCoro::waitFor(first->isConnected()));
    EXPECT_EQ(QCoro::waitFor(first->currentPosition()), std::nullopt);
    // Disconnecting a driver that never connected only clears the flag.
    QCoro::waitFor(first->disconnect());
    EXPECT_FALSE(QCoro::waitFor(first->isConnected()));
}

TEST(PTZDriverFactoryTest, CapabilitiesAndPresetNames)
{
    EXPECT_FALSE(PTZCapabilities::defaults().supportsFocus);
    EXPECT_EQ(PTZCapabilities::defaults().maxPresets, 16);
    VISCAOverIPDriver driver("cam", "127.0.0.1", 52381);
    const auto capabilities = QCoro::waitFor(driver.queryCapabilities()).value();
    EXPECT_TRUE(capabilities.supportsFocus);
    EXPECT_EQ(capabilities.maxPresets, 256);
    EXPECT_EQ(capabilities.tiltRange, (PTZCapabilities::Range {-1, 1}));
    // Keys count from 0 while the names count from 1, so key 15 is "Preset 16". The list holds 16
    // entries although the capabilities allow 256 presets.
    const auto presets = QCoro::waitFor(driver.getPresets()).value();
    ASSERT_EQ(presets.size(), 16);
    EXPECT_EQ(presets.firstKey(), 0);
    EXPECT_EQ(presets.value(0), "Preset 1");
    EXPECT_EQ(presets.value(15), "Preset 16");
}

} // namespace
} // namespace tessaroy::ptz
