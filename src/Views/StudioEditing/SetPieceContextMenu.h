// The menu of a set-piece card: "Add to Scene" at the origin, "Add Random Position" on the floor
// within 5 m of it, and "Copy Asset Info", which puts "<name> - <w>×<h>×<d>m" on the clipboard.
// Main thread only; the studio manager outlives the menu.
#pragma once

#include <QString>

class QMenu;

namespace tessaroy::studio {
struct SetPieceAsset;
class VirtualStudioManager;
} // namespace tessaroy::studio

namespace tessaroy::views {

class SetPieceContextMenu {
public:
    // Fills `menu` with the three items.
    static void populate(
        QMenu& menu, const studio::SetPieceAsset& setPiece, studio::VirtualStudioManager& studioManager);
    static QString assetInfo(const studio::SetPieceAsset& setPiece);
};

} // namespace tessaroy::views
