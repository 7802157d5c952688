// The panel of the overlay list: "Text" adds a text overlay, "Countdown" a ten-second countdown, and
// each item of the overlay manager gets a row that edits its overlay object. The panel makes that
// object when the item appears (a text overlay with the item's text, a countdown of its length), keeps
// it while the item is listed, and a row's remove button removes the item from the manager. Main thread
// only.
#pragma once

#include "Effects/CountdownOverlayEffect.h"
#include "Effects/OverlayManager.h"
#include "Effects/TextOverlayEffect.h"
#include "Platform/Observe/SubscriptionBag.h"

#include <QUuid>
#include <QWidget>

#include <map>
#include <memory>

class QVBoxLayout;

namespace tessaroy::views {

class OverlayEffectsPanel final : public QWidget {
    Q_OBJECT
public:
    explicit OverlayEffectsPanel(effects::OverlayManager& overlayManager, QWidget* parent = nullptr);

    // The overlay object of an item; null for an id the manager does not list.
    effects::OverlayEffect* overlay(const QUuid& itemID) const;
    QWidget* row(const QUuid& itemID) const;

private:
    void showItems();

    struct Entry {
        std::unique_ptr<effects::OverlayEffect> overlay;
        QWidget* row = nullptr;
    };

    effects::OverlayManager& overlayManager_;
    QVBoxLayout* rows_;
    std::map<QUuid, Entry> entries_;
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
