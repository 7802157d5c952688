// The command palette card: five of the screen's commands (choose a tool, show or hide the
// object browser), each closing the palette, a search field kept in the screen's state and a
// close button. Main thread only.
#pragma once

#include "Views/VirtualProduction/VirtualProductionState.h"

#include "Platform/Observe/SubscriptionBag.h"

#include <QFrame>

namespace tessaroy::views {

class CommandPalette final : public QFrame {
public:
    explicit CommandPalette(VirtualProductionState& state, QWidget* parent = nullptr);

private:
    VirtualProductionState& m_state;
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::views
