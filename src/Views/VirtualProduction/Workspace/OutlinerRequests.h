// Carries out what the outliner's rows inside `host` ask for through the notification centre:
// duplicate, delete, focus on, or hide every other object, each by the studio object's id on its
// own stage. Requests of rows elsewhere (another screen's outliner on the same stage) are that
// screen's. Owned by the screen that shows the outliner; main thread only; the host, the stage and
// the selection outlive it.
#pragma once

#include "Views/VirtualProduction/Workspace/StudioSelectionOperations.h"

#include "Platform/Observe/Notification.h"
#include "Platform/Observe/SubscriptionBag.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace tessaroy::studio {
class StudioObject;
}

namespace tessaroy::views {

class OutlinerRequests {
public:
    using Focus = std::function<void(const studio::StudioObject&)>;

    OutlinerRequests(
        const QWidget& host, studio::VirtualStudioManager& stage, StudioSelection& selection, Focus focus);

private:
    // The object a request of a row inside the host names; none for any other request.
    std::shared_ptr<studio::StudioObject> requestedObject(const platform::Notification& request) const;
    void duplicate(const studio::StudioObject& object);
    void remove(const std::shared_ptr<studio::StudioObject>& object);
    void hideOthers(const studio::StudioObject& object);

    const QWidget& m_host;
    studio::VirtualStudioManager& m_stage;
    StudioSelection& m_selection;
    Focus m_focus;
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::views
