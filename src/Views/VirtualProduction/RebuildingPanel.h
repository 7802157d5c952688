// A panel that shows what its sources hold now: on any change it is built again from scratch,
// once per turn of the event loop however many changes came. Main thread only.
#pragma once

#include "Platform/Observe/SubscriptionBag.h"

#include <QWidget>

class QVBoxLayout;

namespace tessaroy::views {

class RebuildingPanel : public QWidget {
public:
    explicit RebuildingPanel(QWidget* parent = nullptr);

    void requestRebuild();
    // Builds at once, so callers and tests see the current content.
    void rebuild();

protected:
    // Fills the empty column with the current content.
    virtual void build(QVBoxLayout& column) = 0;
    // Follows the sources' changes; cleared before each build, for builds that watch what they show.
    platform::SubscriptionBag& buildSubscriptions() { return m_buildSubscriptions; }
    platform::SubscriptionBag& subscriptions() { return m_subscriptions; }

private:
    QWidget* m_content = nullptr;
    bool m_pending = false;
    platform::SubscriptionBag m_subscriptions;
    platform::SubscriptionBag m_buildSubscriptions;
};

} // namespace tessaroy::views
