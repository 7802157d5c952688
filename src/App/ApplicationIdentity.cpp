/*
 * Sets Qt's process-wide organisation, application name, version and desktop file name in one
 * call; the version text comes from the build settings.
 */
#include "App/ApplicationIdentity.h"

#include "BuildSettings.h"

#include <QApplication>

namespace tessaroy::app {

void ApplicationIdentity::install()
{
    QApplication::setOrganizationName(QStringLiteral("Tessaroy"));
    QApplication::setApplicationName(QStringLiteral("Tessaroy"));
    QApplication::setApplicationVersion(QString::fromUtf8(build::kVersion));
    QGuiApplication::setDesktopFileName(QStringLiteral("tessaroy"));
}

} // namespace tessaroy::app
