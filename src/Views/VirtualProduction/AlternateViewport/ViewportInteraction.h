// What the workspace viewport tells the overlays laid over it, through the shared notification
// centre: an asset drag entering, moving over and leaving it (the location in the viewport's own
// coordinates, which the overlays share since they cover it exactly), and a modal transform
// starting (with the mode's name) and ending. A drop ends a drag with dragExited too, taken or
// refused, so nothing stays drawn for a drag that is over. Main thread.
#pragma once

#include "Views/VirtualProduction/Workspace/StudioWorkspaceState.h"

#include <QPointF>
#include <QString>

#include <optional>

class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;

namespace tessaroy::platform {
struct Notification;
}

namespace tessaroy::views::ViewportInteraction {

inline const QString locationKey = QStringLiteral("location");
inline const QString modeKey = QStringLiteral("mode");

void postDragEntered();
void postDragUpdated(QPointF location);
void postDragExited();
void postTransformStarted(TransformMode mode);
void postTransformEnded();

// The drag handling of the viewport and of the drop target laid over it: a drag of any text is
// taken and announced, its text read only at the drop. True when the drag was taken.
bool takeDragEntering(QDragEnterEvent& event);
void followDragMoving(QDragMoveEvent& event);
void announceDragLeaving(QDragLeaveEvent& event);

// The location a dragUpdated carries; none when it carries no point.
std::optional<QPointF> dragLocation(const platform::Notification& notification);

} // namespace tessaroy::views::ViewportInteraction
