// The automatic director's control in the top toolbar: a brain symbol, green with a green dot while
// the director's engine runs, with a tooltip naming the state. A click (or Space, once Tab has reached
// it) opens its popover below it, and a second one closes it.
// It follows the switcher's `aiEngineerEnabled` and its engine. Owned by the toolbar; main thread
// only; the switcher outlives it.
#pragma once

#include "Views/Main/AIEngineerEngineWatch.h"

#include <QPointer>
#include <QToolButton>

#include <functional>

namespace tessaroy::director {
class AIEngineerViewModel;
}
namespace tessaroy::production {
class PreviewProgramManager;
}

namespace tessaroy::views {

class AIEngineerPopoverContent;

class AIEngineerToolbarButton : public QToolButton {
    Q_OBJECT
public:
    using PanelMaker
        = std::function<QWidget*(director::AIEngineerViewModel&, production::PreviewProgramManager&)>;

    static inline const QString activeHelp = QStringLiteral("AI Engineer Active - Click to configure");
    static inline const QString inactiveHelp = QStringLiteral("AI Video Engineer - Click to configure");

    AIEngineerToolbarButton(
        production::PreviewProgramManager& switcher, PanelMaker makePanel, QWidget* parent = nullptr);

    // The popover while shown.
    AIEngineerPopoverContent* popover() const;
    void showPopover();

private:
    void refresh();
    void drawLabel();

    production::PreviewProgramManager& m_switcher;
    PanelMaker m_makePanel;
    QPointer<AIEngineerPopoverContent> m_popover;
    AIEngineerEngineWatch m_engine;
};

} // namespace tessaroy::views
