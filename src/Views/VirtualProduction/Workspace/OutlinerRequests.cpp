/*
 * Subscribes to four notifications of the shared centre and passes each through one filter,
 * requestedObject, before acting on the stage. The filter checks the sending widget first and then
 * looks the id up in the stage's current objects, so the handlers get a live object or are not
 * called. Duplicate and delete also update the selection shared with the workspace.
 */
#include "Views/VirtualProduction/Workspace/OutlinerRequests.h"

#include "Views/StudioEditing/FunctionalContextMenu.h"

#include "Studio/VirtualStudioManager.h"

#include "Platform/Observe/NotificationCenter.h"

#include <algorithm>

namespace tessaroy::views {

OutlinerRequests::OutlinerRequests(
    const QWidget& host, studio::VirtualStudioManager& stage, StudioSelection& selection, Focus focus)
    : m_host(host)
    , m_stage(stage)
    , m_selection(selection)
    , m_focus(std::move(focus))
{
    auto& center = platform::NotificationCenter::shared();
    // Wraps an action in the filter. The shared pointer held here keeps the object alive while the
    // action runs, even after a delete takes it off the stage's list.
    const auto onRequest = [this](auto act) {
        return [this, act](const platform::Notification& request) {
            if (const auto object = requestedObject(request))
                act(object);
        };
    };
    m_subscriptions += center.addObserver(FunctionalContextMenu::duplicateObject,
        onRequest([this](const auto& object) { duplicate(*object); }));
    m_subscriptions += center.addObserver(
        FunctionalContextMenu::deleteObject, onRequest([this](const auto& object) { remove(object); }));
    m_subscriptions += center.addObserver(
        FunctionalContextMenu::hideOthers, onRequest([this](const auto& object) { hideOthers(*object); }));
    m_subscriptions
        += center.addObserver(FunctionalContextMenu::focusOnObject, onRequest([this](const auto& object) {
               // An empty Focus is allowed; the request then does nothing.
               if (m_focus)
                   m_focus(*object);
           }));
}

std::shared_ptr<studio::StudioObject> OutlinerRequests::requestedObject(
    const platform::Notification& request) const
{
    // The cast gives null for a missing sender or one that is no widget. isAncestorOf is false for
    // the host itself and for widgets in another window, so their requests are ignored too.
    const auto* from = qobject_cast<const QWidget*>(FunctionalContextMenu::sender(request.userInfo));
    if (!from || !m_host.isAncestorOf(from))
        return nullptr;
    const QUuid id = request.userInfo.value(FunctionalContextMenu::idKey).toUuid();
    const auto& objects = m_stage.studioObjects.get();
    const auto found = std::ranges::find_if(objects, [&](const auto& object) { return object->id == id; });
    return found == objects.end() ? nullptr : *found;
}

// Narrowing the selection to one id makes the shared operation copy just that object: with A and B
// selected, a request for C passes through {C} and ends with C's copy alone.
void OutlinerRequests::duplicate(const studio::StudioObject& object)
{
    // The copy becomes the selection, as the workspace's own Duplicate makes it.
    m_selection = std::set<QUuid> {object.id};
    duplicateSelectedStudioObjects(m_stage, m_selection);
}

void OutlinerRequests::remove(const std::shared_ptr<studio::StudioObject>& object)
{
    // An empty result counts as a refusal, and the selection then stays as it was.
    if (m_stage.deleteUnlockedObjects({object}, &m_selection).empty())
        return;
    std::set<QUuid> selection = m_selection.get();
    selection.erase(object->id);
    m_selection = std::move(selection);
}

void OutlinerRequests::hideOthers(const studio::StudioObject& object)
{
    // The named object is also shown if it was hidden; cameras are in another list and keep their
    // state.
    for (const auto& each : m_stage.studioObjects.get())
        each->isVisible = each->id == object.id;
}

} // namespace tessaroy::views
