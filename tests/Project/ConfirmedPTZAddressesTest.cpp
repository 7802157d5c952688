/*
 * Checks that a confirmed camera address is kept in a settings file and found again by address and
 * port, whatever the camera's id. A confirmation goes in through confirm() and is looked up with
 * contains(). Both tests keep their settings in a temporary folder of their own, so neither sees
 * the other's confirmations.
 */
#include "Project/ConfirmedPTZAddresses.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaroy::project {
namespace {

TEST(ConfirmedPTZAddresses, AnAddressIsConfirmedWithItsPortAndStaysConfirmedOnTheMachine)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("settings.ini"));
    const CameraPTZSettings camera {"cam-1", "VISCA over IP", "Camera-1.Studio.example", 52381};
    {
        // Ends with its scope, so the lookups further down go through a new settings object on the
        // same path.
        platform::UserDefaults settings(file);
        ConfirmedPTZAddresses confirmed(settings);
        EXPECT_FALSE(confirmed.contains(camera));
        confirmed.confirm(camera);
        // Confirming twice must leave one entry in the stored list, not two.
        confirmed.confirm(camera);
        EXPECT_EQ(settings.value<QStringList>(QStringLiteral("ptzConfirmedAddresses")).size(), 1);
    }
    platform::UserDefaults reopened(file);
    const ConfirmedPTZAddresses confirmed(reopened);
    const struct {
        CameraPTZSettings camera;
        bool confirmed;
    } cases[] = {
        {camera, true},
        // Another camera of a project at the confirmed address: the address is what is steered.
        {{"cam-2", "VISCA over IP", "camera-1.studio.example", 52381}, true},
        {{"cam-1", "VISCA over IP", "camera-1.studio.example", 22}, false},
        {{"cam-1", "VISCA over IP", "camera-2.studio.example", 52381}, false},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(confirmed.contains(entry.camera), entry.confirmed) << entry.camera.address.toStdString();
}

TEST(ConfirmedPTZAddresses, IPv6AndIPv4AddressesWithPortsNeverReadAlike)
{
    // Declared before the settings, so it is destroyed after them and the file's folder outlives
    // its user.
    QTemporaryDir folder;
    platform::UserDefaults settings(folder.filePath(QStringLiteral("settings.ini")));
    ConfirmedPTZAddresses confirmed(settings);
    confirmed.confirm({"cam", "VISCA over IP", "fe80::1", 52381});
    EXPECT_TRUE(confirmed.contains({"cam", "VISCA over IP", "FE80::1", 52381}));
    // "fe80::1:52381" would also be read as the host fe80::1:52381 on port 52381.
    EXPECT_FALSE(confirmed.contains({"cam", "VISCA over IP", "fe80::1:5238", 1}));
    // 5238 is 52381 without its last digit: a lookup by prefix would wrongly match here.
    EXPECT_FALSE(confirmed.contains({"cam", "VISCA over IP", "fe80::1", 5238}));
}

} // namespace
} // namespace tessaroy::project
