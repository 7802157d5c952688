#include "Views/VirtualProduction/Workspace/OutlinerRequests.h"

#include "Views/StudioEditing/FunctionalContextMenu.h"

#include "Studio/VirtualStudioManager.h"

#include "Platform/Observe/NotificationCenter.h"

#include <algorithm>

namespace tessaroy::views {

OutlinerRequests::OutlinerRequests(
    studio::VirtualStudioManager& stage, StudioSelection& selection, Focus focus)
    : m_stage(stage)
    , m_selection(selection)
    , m_focus(std::move(focus))
{
    auto& center = platform::NotificationCenter::shared();
    const auto byID = [this](void (OutlinerRequests::*act)(const QUuid&)) {
        return [this, act](const platform::Notification& notification) {
            (this->*act)(notification.userInfo.value(FunctionalContextMenu::idKey).toUuid());
        };
    };
    m_subscriptions
        += center.addObserver(FunctionalContextMenu::duplicateObject, byID(&OutlinerRequests::duplicate));
    m_subscriptions
        += center.addObserver(FunctionalContextMenu::deleteObject, byID(&OutlinerRequests::remove));
    m_subscriptions
        += center.addObserver(FunctionalContextMenu::hideOthers, byID(&OutlinerRequests::hideOthers));
    m_subscriptions
        += center.addObserver(FunctionalContextMenu::focusOnObject, [this](const auto& notification) {
               const auto object
                   = objectWithID(notification.userInfo.value(FunctionalContextMenu::idKey).toUuid());
               if (object && m_focus)
                   m_focus(*object);
           });
}

std::shared_ptr<studio::StudioObject> OutlinerRequests::objectWithID(const QUuid& id) const
{
    const auto& objects = m_stage.studioObjects.get();
    const auto found = std::ranges::find_if(objects, [&](const auto& object) { return object->id == id; });
    return found == objects.end() ? nullptr : *found;
}

void OutlinerRequests::duplicate(const QUuid& id)
{
    if (!objectWithID(id))
        return;
    // The copy becomes the selection, as the workspace's own Duplicate makes it.
    m_selection = std::set<QUuid> {id};
    duplicateSelectedStudioObjects(m_stage, m_selection);
}

void OutlinerRequests::remove(const QUuid& id)
{
    const auto object = objectWithID(id);
    if (!object)
        return;
    std::set<QUuid> selection = m_selection.get();
    selection.erase(id);
    m_selection = std::move(selection);
    m_stage.deleteObject(object);
}

void OutlinerRequests::hideOthers(const QUuid& id)
{
    if (!objectWithID(id))
        return;
    for (const auto& object : m_stage.studioObjects.get())
        object->isVisible = object->id == id;
}

} // namespace tessaroy::views
