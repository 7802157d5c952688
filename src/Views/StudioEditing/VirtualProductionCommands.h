// The "Virtual Studio" menu of the menu bar: "Toggle Command Palette" (Ctrl+K), "Toggle Tools
// Panel" (Ctrl+1) and "Toggle Properties Panel" (Ctrl+2) each post their request on the shared
// notification centre for the virtual production screen to flip; the three tool items have no
// action yet and are shown disabled, so their shortcuts (Ctrl+C among them) never take a key from
// anything else. "Open Studio Workspace…" posts its request for the studio workspace's opener.
// Main thread only.
#pragma once

#include <QString>

class QMenu;
class QMenuBar;

namespace tessaroy::views {

class VirtualProductionCommands {
public:
    static inline const QString openStudioWorkspace = QStringLiteral("openStudioWorkspace");

    static QMenu* addTo(QMenuBar& menuBar);
};

} // namespace tessaroy::views
