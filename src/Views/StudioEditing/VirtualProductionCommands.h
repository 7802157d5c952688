// The "Virtual Studio" menu of the menu bar: "Toggle Command Palette" (Ctrl+K), "Toggle Tools
// Panel" (Ctrl+1) and "Toggle Properties Panel" (Ctrl+2) each post their request on the shared
// notification centre for the virtual production screen to flip. The three tool items ask that
// screen for its tool key (V, L, C). All six are enabled only while that screen is shown; the tool items'
// keys are the screen's own and act inside the menu alone, so the standard shortcuts (Ctrl+C, Ctrl+L,
// Ctrl+Tab) keep their meaning and no letter is taken from a text field. "Open Studio Workspace…" posts its
// request for the studio workspace's opener. Main thread only.
#pragma once

#include <QString>

class QMenu;
class QMenuBar;

namespace tessaroy::views {

class VirtualProductionCommands {
public:
    static inline const QString openStudioWorkspace = QStringLiteral("openStudioWorkspace");
    // A tool item chosen: the screen's key under `keyKey`, as the text the key types.
    static inline const QString chooseStudioTool = QStringLiteral("chooseStudioTool");
    static inline const QString keyKey = QStringLiteral("key");
    // The virtual production screen came or went: true or false under `shownKey`.
    static inline const QString studioScreenShown = QStringLiteral("studioScreenShown");
    static inline const QString shownKey = QStringLiteral("shown");

    static QMenu* addTo(QMenuBar& menuBar);
};

} // namespace tessaroy::views
