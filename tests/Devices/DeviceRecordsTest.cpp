/*
 * Checks the plain records that describe devices, errors, capture settings and frame durations,
 * with no manager or event loop involved. Platform descriptions go in through the from functions
 * and come out with codes written as decimal text and gaps filled by defaults. The remaining tests
 * hold fixed the texts, numbers and exact fractions that other code may compare against.
 */
#include "Devices/AudioDeviceInfo.h"
#include "Devices/CameraCaptureConfiguration.h"
#include "Devices/CameraDeviceInfo.h"
#include "Devices/DeviceError.h"
#include "Devices/FrameDuration.h"
#include "Platform/Capture/CameraPixelFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <utility>

using namespace tessaroy;
using namespace tessaroy::devices;
using platform::CameraPixelFormat;
using platform::MediaTime;

TEST(DeviceRecords, CameraDescriptorCarriesDecimalCodesAndItsMaker)
{
    platform::CameraDeviceDescription camera;
    camera.uniqueId = "usb-046d_C920-video-index0";
    camera.name = "HD Pro Webcam C920";
    camera.modelId = "046d:082d";
    camera.formats = {
        {CameraPixelFormat::nv12VideoRange, 1920, 1080, {{30, 30}}, {{1, 30}}},
        {CameraPixelFormat::nv12VideoRange, 1920, 1080, {{60, 60}}, {{1, 60}}},
        {CameraPixelFormat::yuyv, 640, 480, {}, {}},
    };
    const auto info = CameraDeviceInfo::from(camera);
    EXPECT_EQ(info.id, camera.uniqueId);
    EXPECT_EQ(info.deviceID, camera.uniqueId);
    EXPECT_EQ(info.displayName, "HD Pro Webcam C920");
    EXPECT_EQ(info.localizedName, "HD Pro Webcam C920");
    // The description leaves its manufacturer unset, which becomes Unknown. An empty string set
    // further down counts as a given name and is kept as it is.
    EXPECT_EQ(info.manufacturer, "Unknown");
    ASSERT_EQ(info.supportedFormats.size(), 3u);
    EXPECT_EQ(info.supportedFormats[0].id, "875704438_1920x1080");
    EXPECT_EQ(info.supportedFormats[0].mediaSubType, "875704438");
    EXPECT_EQ(info.supportedFormats[0].pixelFormat, "875704438");
    EXPECT_EQ(info.supportedFormats[0].dimensions, (VideoFormatInfo::Dimensions {1920.0, 1080.0}));
    // The id is made from the pixel format code and the size alone, so formats that differ only in
    // frame rate share one. It cannot serve as a unique key.
    EXPECT_EQ(info.supportedFormats[1].id, info.supportedFormats[0].id);
    EXPECT_TRUE(info.supportedFormats[2].frameRateRanges.empty());

    camera.manufacturer = "";
    camera.formats.clear();
    EXPECT_EQ(CameraDeviceInfo::from(camera).manufacturer, "");
    EXPECT_TRUE(CameraDeviceInfo::from(camera).supportedFormats.empty());
}

TEST(DeviceRecords, MicrophoneTransportIsItsCodeAsANumber)
{
    platform::AudioInputDescription input {
        "alsa_input.pci-0000_00_1f.3", "Built-in Audio", std::nullopt, true, platform::fourCharCode("bltn")};
    const auto info = AudioDeviceInfo::from(input);
    // The four letters are packed with the first in the highest byte: bltn is 0x62, 0x6C, 0x74,
    // 0x6E, so 0x626C746E, which is 1651274862 in decimal.
    EXPECT_EQ(info.transportType, "1651274862");
    EXPECT_TRUE(info.hasBuiltInMicrophone);
    EXPECT_EQ(info.manufacturer, "Unknown");
    EXPECT_EQ(info.deviceID, input.uniqueId);
}

TEST(DeviceRecords, ErrorsHaveTheirFixedTexts)
{
    using Kind = DeviceManagerError::Kind;
    // Errors of the manager and of a capture session are both held by DeviceError and give their
    // text through the same call.
    const std::pair<DeviceError, std::string> cases[] = {
        {{DeviceManagerError::deviceNotFound("cam-1")}, "Device not found: cam-1"},
        {{DeviceManagerError {Kind::permissionDenied, "camera"}}, "Permission denied for camera"},
        {{DeviceManagerError {Kind::configurationFailed, "x"}}, "Device configuration failed: x"},
        {{DeviceManagerError {Kind::discoveryFailed, "y"}}, "Device discovery failed: y"},
        {{CameraCaptureSessionError::cameraNotFound}, "Camera not found"},
        {{CameraCaptureSessionError::cannotAddInput}, "Cannot add input"},
        {{CameraCaptureSessionError::cannotAddOutput}, "Cannot add output"},
    };
    for (const auto& [error, text] : cases)
        EXPECT_EQ(error.localizedDescription(), text);
    EXPECT_EQ(int(CameraCaptureSessionError::cannotAddOutput), -3);
}

TEST(DeviceRecords, DefaultConfigurationIsHighPresetThirtyFpsPortrait)
{
    const auto& a = CameraCaptureConfiguration::defaultConfiguration();
    EXPECT_EQ(a.sessionPreset, CameraCaptureConfiguration::SessionPreset::high);
    EXPECT_FALSE(a.videoFormat);
    EXPECT_EQ(a.frameRate, 30.0);
    EXPECT_EQ(int(a.orientation), 1);
    // Equal addresses show that repeated calls return one shared object, so a reference to it
    // stays valid.
    EXPECT_EQ(&a, &CameraCaptureConfiguration::defaultConfiguration());
}

TEST(FrameDuration, KeepsRatesExact)
{
    // Rates just under a whole number become fractions over 1001: 29.97 is 30000/1001 frames a
    // second, so a frame lasts 1001/30000 s. Others are reduced: 12.5 gives 2/25. A rate of 0.5 is
    // refused although 2/1 would express it, as are NaN and 1e12.
    const std::pair<double, std::optional<MediaTime>> cases[] = {
        {30.0, MediaTime(1, 30)},
        {29.97, MediaTime(1001, 30000)},
        {59.94, MediaTime(1001, 60000)},
        {23.976, MediaTime(1001, 24000)},
        {25.0, MediaTime(1, 25)},
        {12.5, MediaTime(2, 25)},
        {1.0, MediaTime(1, 1)},
        {0.5, std::nullopt},
        {std::nan(""), std::nullopt},
        {1e12, std::nullopt},
    };
    for (const auto& [rate, duration] : cases) {
        SCOPED_TRACE(rate);
        const auto result = FrameDuration::forRate(rate);
        ASSERT_EQ(result.has_value(), duration.has_value());
        if (result) {
            // Both parts are compared one by one, so 2/60 would not pass for 1/30.
            EXPECT_EQ(result->value, duration->value);
            EXPECT_EQ(result->timescale, duration->timescale);
        }
    }
}
