/*
 * Turns the viewport's drag and transform events into posts on the shared notification centre, and
 * reads the location back out for listeners. The drag handlers accept the Qt event first and then
 * post, so a drag without text is neither accepted nor announced.
 */
#include "Views/VirtualProduction/AlternateViewport/ViewportInteraction.h"

#include "Platform/Observe/NotificationCenter.h"
#include "Platform/Observe/NotificationNames.h"

#include <QDragEnterEvent>
#include <QMimeData>

namespace tessaroy::views::ViewportInteraction {

void postDragEntered() { platform::NotificationCenter::shared().post(platform::NotificationNames::dragEntered); }

void postDragUpdated(QPointF location)
{
    platform::NotificationCenter::shared().post(platform::NotificationNames::dragUpdated, nullptr, {{locationKey, location}});
}

void postDragExited() { platform::NotificationCenter::shared().post(platform::NotificationNames::dragExited); }

void postTransformStarted(TransformMode mode)
{
    // The mode travels as its name, not as the enum value.
    platform::NotificationCenter::shared().post(platform::NotificationNames::transformStarted, nullptr, {{modeKey, transformModeName(mode)}});
}

void postTransformEnded() { platform::NotificationCenter::shared().post(platform::NotificationNames::transformEnded); }

bool takeDragEntering(QDragEnterEvent& event)
{
    if (!event.mimeData()->hasText())
        return false;
    event.acceptProposedAction();
    postDragEntered();
    return true;
}

void followDragMoving(QDragMoveEvent& event)
{
    // The text is checked again on each move, so a move without text is left as it came and posts
    // no location.
    if (!event.mimeData()->hasText())
        return;
    event.acceptProposedAction();
    postDragUpdated(event.position());
}

void announceDragLeaving(QDragLeaveEvent& event)
{
    // A leave event carries no mime data, so there is no text to check here.
    event.accept();
    postDragExited();
}

std::optional<QPointF> dragLocation(const platform::Notification& notification)
{
    const QVariant value = notification.userInfo.value(locationKey);
    // A missing key gives an invalid QVariant, which ends here as none. Without the check toPointF
    // would turn it into (0, 0), which looks like a real location in the corner.
    if (value.typeId() != QMetaType::QPointF)
        return std::nullopt;
    return value.toPointF();
}

} // namespace tessaroy::views::ViewportInteraction
