// The ordered list of simple on-screen overlay items (texts and countdowns) of the overlay panel, with
// operations to add a default item of each kind and to remove items by id. Adding an item reports the
// funnel event "overlay_added" (metadata "overlay_type": "text" or "countdown", once per session) through
// the tracker it is given, in a later turn of the main event loop; the manager never waits for it.
// Main thread only; owned by its panel.
#pragma once

#include "Effects/OverlayItem.h"
#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"

#include <QMap>
#include <QString>
#include <QUuid>

#include <functional>
#include <vector>

namespace tessaroy::effects {

class OverlayManager : public platform::ObservableObject {
public:
    // Sends one funnel event with its metadata; `oncePerSession` asks for at most one per session.
    using FunnelTracker = std::function<void(
        const QString& eventName, const QMap<QString, QString>& metadata, bool oncePerSession)>;

    explicit OverlayManager(FunnelTracker tracker = {});

    platform::Published<std::vector<OverlayItem>> overlays;

    // Appends a text item reading "Sample Text" with a new id.
    void addTextOverlay();
    // Appends a countdown item of `seconds` (not checked) with a new id.
    void addCountdownOverlay(int seconds);
    // Removes every item with this id; announces a change even when none matched.
    void remove(const QUuid& id);

private:
    void append(OverlayItem item, const QString& overlayType);

    FunnelTracker tracker_;
};

} // namespace tessaroy::effects
