/*
 * Checks how udev properties and device links become a camera's unique id, model id and maker, and
 * how escaped udev text is decoded. These cases run on literal input and need no device. The last
 * test differs: it builds the backend on the real machine and so may only assert what holds for
 * any set of cameras, including none.
 */
#include "Platform/Capture/v4l2/UdevCameraIdentity.h"
#include "Platform/Capture/v4l2/V4l2CameraBackend.h"

#include <gtest/gtest.h>

using tessaroy::platform::UdevCameraIdentity;

TEST(UdevCameraIdentity, TakesIdModelAndMakerFromUdev)
{
    struct Case {
        const char* name;
        UdevCameraIdentity::Input input;
        std::string uniqueId;
        std::string modelId;
        std::optional<std::string> manufacturer;
    };
    // The first case lists the by-path link ahead of the by-id link, so the choice cannot rest on
    // their order; it also expects lower-case hex in the model id and the encoded maker in place
    // of the underscored one. In the second, the missing vendor and model numbers give an empty
    // model id. In the third, an empty ID_PATH counts as none.
    const std::vector<Case> cases = {
        {"by-id name wins",
            {{{"ID_PATH", "pci-0000:00:14.0-usb-0:2:1.0"}, {"ID_VENDOR_ID", "046D"}, {"ID_MODEL_ID", "082d"},
                 {"ID_VENDOR", "Logitech,_Inc."}, {"ID_VENDOR_ENC", "Logitech\\x2c\\x20Inc."},
                 {"ID_SERIAL_SHORT", "8E2A"}},
                {"/dev/v4l/by-path/pci-0000:00:14.0-usb-0:2:1.0-video-index0",
                    "/dev/v4l/by-id/usb-046d_HD_Pro_Webcam_C920_8E2A-video-index0"},
                "video0"},
            "usb-046d_HD_Pro_Webcam_C920_8E2A-video-index0", "046d:082d", "Logitech, Inc."},
        {"port path without by-id",
            {{{"ID_PATH", "platform-3f801000.csi"}, {"ID_VENDOR", "Acme_Optics"}}, {}, "video2"},
            "platform-3f801000.csi", "", "Acme_Optics"},
        {"kernel name as last resort", {{{"ID_PATH", ""}}, {}, "video7"}, "video7", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto identity = UdevCameraIdentity::from(c.input);
        EXPECT_EQ(identity.uniqueId, c.uniqueId);
        EXPECT_EQ(identity.modelId, c.modelId);
        EXPECT_EQ(identity.manufacturer, c.manufacturer);
    }
}

TEST(UdevCameraIdentity, DecodesOnlyWellFormedEscapes)
{
    EXPECT_EQ(UdevCameraIdentity::decodeEscapes("A\\x20B"), "A B");
    // One hex digit is too few for an escape, so the text stays as it is, backslash included; the
    // next case does the same for two characters that are not hex digits.
    EXPECT_EQ(UdevCameraIdentity::decodeEscapes("tail\\x2"), "tail\\x2");
    EXPECT_EQ(UdevCameraIdentity::decodeEscapes("bad\\xZZ"), "bad\\xZZ");
}

TEST(V4l2CameraBackend, ListsOnlyCaptureNodesOfThisMachine)
{
    // Whatever cameras this machine has (often none): each is a device node with an identity.
    tessaroy::platform::V4l2CameraBackend backend;
    for (const auto& camera : backend.cameras()) {
        EXPECT_FALSE(camera.uniqueId.empty());
        EXPECT_TRUE(camera.location.starts_with("/dev/")) << camera.location;
    }
    // Must fail cleanly on a machine with cameras as well as on one without.
    EXPECT_EQ(backend.open("no-such-camera").error(), tessaroy::platform::CaptureError::deviceNotFound);
}
