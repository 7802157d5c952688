#include "Effects/OverlayManager.h"

#include "Platform/Runtime/QueuedPost.h"

#include <QCoreApplication>

namespace tessaroy::effects {

OverlayManager::OverlayManager(FunnelTracker tracker)
    : overlays(this, {})
    , tracker_(std::move(tracker))
{
}

void OverlayManager::addTextOverlay()
{
    append(OverlayItem {TextOverlay {QUuid::createUuid(), QStringLiteral("Sample Text")}},
        QStringLiteral("text"));
}

void OverlayManager::addCountdownOverlay(int seconds)
{
    append(OverlayItem {CountdownOverlay {QUuid::createUuid(), seconds}}, QStringLiteral("countdown"));
}

void OverlayManager::remove(const QUuid& id)
{
    std::vector<OverlayItem> list = overlays;
    std::erase_if(list, [&](const OverlayItem& item) { return item.id() == id; });
    overlays = std::move(list);
    objectWillChange.emit();
}

void OverlayManager::append(OverlayItem item, const QString& overlayType)
{
    std::vector<OverlayItem> list = overlays;
    list.push_back(std::move(item));
    overlays = std::move(list);
    if (tracker_ && QCoreApplication::instance()) {
        // The tracker is captured by value, so the report survives the manager.
        platform::postQueued(QCoreApplication::instance(), [tracker = tracker_, overlayType] {
            tracker(QStringLiteral("overlay_added"), {{QStringLiteral("overlay_type"), overlayType}}, true);
        });
    }
    objectWillChange.emit();
}

} // namespace tessaroy::effects
