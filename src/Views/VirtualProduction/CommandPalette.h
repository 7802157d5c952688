// The command palette card: five of the screen's commands (choose a tool, show or hide the
// object browser), each closing the palette, a search field kept in the screen's state and a
// close button, on a card that casts its shadow into a transparent margin of its own.
// Main thread only.
#pragma once

#include "Views/VirtualProduction/VirtualProductionState.h"

#include "Platform/Observe/SubscriptionBag.h"

#include <QWidget>

namespace tessaroy::views {

class CommandPalette final : public QWidget {
public:
    // The list is as tall as its entries up to this, and scrolls beyond.
    static constexpr int listMaximumHeight = 300;

    explicit CommandPalette(VirtualProductionState& state, QWidget* parent = nullptr);

private:
    VirtualProductionState& m_state;
    platform::SubscriptionBag m_subscriptions;
};

} // namespace tessaroy::views
