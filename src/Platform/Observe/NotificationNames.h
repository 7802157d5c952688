// Names of the notifications the app posts between its parts.
#pragma once

#include <QString>

namespace tessaroy::platform::NotificationNames {

inline const QString aiEngineerSwitchRequest = QStringLiteral("aiEngineerSwitchRequest");
// Declared for the director's panels and overlays; nothing posts them yet.
inline const QString aiEngineerSubjectSelected = QStringLiteral("aiEngineerSubjectSelected");
inline const QString aiEngineerStateChanged = QStringLiteral("aiEngineerStateChanged");
inline const QString outputMappingDidChange = QStringLiteral("outputMappingDidChange");
inline const QString toggleCommandPalette = QStringLiteral("toggleCommandPalette");
inline const QString toggleLeftPanel = QStringLiteral("toggleLeftPanel");
inline const QString toggleRightPanel = QStringLiteral("toggleRightPanel");
inline const QString showLEDWallCameraFeedModal = QStringLiteral("showLEDWallCameraFeedModal");
inline const QString ledWallCameraFeedDisconnected = QStringLiteral("ledWallCameraFeedDisconnected");
// An asset drag over the studio workspace's viewport, and its modal transforms.
inline const QString dragEntered = QStringLiteral("dragEntered");
inline const QString dragUpdated = QStringLiteral("dragUpdated");
inline const QString dragExited = QStringLiteral("dragExited");
inline const QString transformStarted = QStringLiteral("transformStarted");
inline const QString transformEnded = QStringLiteral("transformEnded");

} // namespace tessaroy::platform::NotificationNames
