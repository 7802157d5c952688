/*
 * Installs the application's identity and checks that the version reaches both QApplication and a
 * newly made project manifest, along with the desktop file name. These names are global to the
 * process, so the test puts the old ones back.
 */
#include "App/ApplicationIdentity.h"
#include "BuildSettings.h"
#include "Project/ProjectManifest.h"

#include <QApplication>
#include <QScopeGuard>
#include <gtest/gtest.h>

using tessaroy::app::ApplicationIdentity;

// A project made by the running program names the build that made it, as the program names itself.
TEST(ApplicationIdentity, NewManifestsCarryTheBuildsVersion)
{
    const QString organization = QApplication::organizationName();
    const QString name = QApplication::applicationName();
    const QString version = QApplication::applicationVersion();
    const QString desktopFile = QGuiApplication::desktopFileName();
    // Runs on every way out of the test, so later tests in this process don't see the installed
    // names.
    const auto restore = qScopeGuard([&] {
        QApplication::setOrganizationName(organization);
        QApplication::setApplicationName(name);
        QApplication::setApplicationVersion(version);
        QGuiApplication::setDesktopFileName(desktopFile);
    });

    ApplicationIdentity::install();
    EXPECT_EQ(QApplication::applicationVersion(), QString::fromUtf8(tessaroy::build::kVersion));
    // Made after install(), since the version it carries is the one set there.
    const tessaroy::project::ProjectManifest manifest(QStringLiteral("Late Show"));
    EXPECT_EQ(manifest.appVersion(), QString::fromUtf8(tessaroy::build::kVersion));
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("tessaroy"));
}
