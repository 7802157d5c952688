/*
 * Pins the exact text for each listed render error and checks that none of them mentions Metal,
 * even where the enumerator's name does. A reworded message has to be changed here as well.
 */
#include "Platform/Scene/VirtualCameraRenderError.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace tessaroy::platform;

// The texts reach a viewport's stand-in and the log: they say what failed on this system's GL.
TEST(VirtualCameraRenderErrorTest, EachFailureSaysWhatFailedHere)
{
    const struct {
        VirtualCameraRenderError error;
        std::string_view text;
    } cases[] = {
        {VirtualCameraRenderError::metalDeviceUnavailable,
            "No offscreen OpenGL context is available on this system"},
        {VirtualCameraRenderError::textureCreationFailed, "Failed to create the offscreen render buffers"},
        {VirtualCameraRenderError::commandBufferCreationFailed, "Failed to use the offscreen OpenGL context"},
        {VirtualCameraRenderError::pixelBufferConversionFailed,
            "Failed to read the rendered picture back into a pixel buffer"},
        {VirtualCameraRenderError::renderingFailed, "Virtual camera rendering failed"},
    };
    for (const auto& [error, text] : cases) {
        EXPECT_EQ(virtualCameraRenderErrorText(error), text);
        std::string lower(text);
        // Lower-casing a copy lets one search catch every capitalisation. The cast to unsigned
        // char matters because std::tolower is undefined for negative values other than EOF.
        for (char& letter : lower)
            letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
        EXPECT_EQ(lower.find("metal"), std::string::npos) << text;
    }
}
