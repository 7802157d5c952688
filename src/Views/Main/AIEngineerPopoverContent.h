// The automatic director's popover: "AI Video Engineer", what it does, "Enable AI Engineer" and,
// while enabled, its engine's status ("Running", "Paused" or "Stopped", and the number of sources
// registered with it, when the switcher has a director) and "Open Full Panel", which shows the
// director's panel as a window of its own. The switch calls the switcher's setAIEngineerEnabled; without a
// director it is disabled and says so. The popover follows the switcher's flag and the engine's
// state. 280 wide.
// Shown by the toolbar button as a frameless tool window rather than a popup, which assistive tools
// do not see; it closes on Escape and when another window takes the focus. Main thread only; the
// switcher outlives it.
#pragma once

#include "Views/Main/AIEngineerEngineWatch.h"

#include <QFrame>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace tessaroy::director {
class AIEngineerViewModel;
}
namespace tessaroy::production {
class PreviewProgramManager;
}

namespace tessaroy::views {

class AIEngineerPopoverContent : public QFrame {
    Q_OBJECT
public:
    using PanelMaker
        = std::function<QWidget*(director::AIEngineerViewModel&, production::PreviewProgramManager&)>;

    AIEngineerPopoverContent(
        production::PreviewProgramManager& switcher, PanelMaker makePanel, QWidget* parent = nullptr);

    QCheckBox* enableSwitch() const { return m_enable; }
    QWidget* statusRow() const { return m_status; }
    QLabel* runState() const { return m_runState; }
    QWidget* runDot() const { return m_runDot; }
    QLabel* sourceCount() const { return m_sources; }
    QPushButton* fullPanelButton() const { return m_fullPanel; }
    void openFullPanel();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();

    production::PreviewProgramManager& m_switcher;
    PanelMaker m_makePanel;
    QCheckBox* m_enable;
    QWidget* m_status;
    QLabel* m_runState;
    QWidget* m_runDot;
    QLabel* m_sources;
    QPushButton* m_fullPanel;
    AIEngineerEngineWatch m_engine;
};

} // namespace tessaroy::views
