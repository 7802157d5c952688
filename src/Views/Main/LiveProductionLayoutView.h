// The main window's working area in live mode: three panes side by side with draggable dividers,
// the sources panel (280 to 400 wide), the preview/program centre (what is left) and the inspector,
// fixed at 360 wide, a scrolling column of the five collapsible sections "Scenes", "Layers",
// "Effects", "Output Mapping" and "Output Controls", all open at first. It holds no production
// logic: it hands the managers and the window's values to the panels, taking the panels of other
// subsystems from the window's factory. The constructor lays out only the frame; the panes and the
// sections are built one part at a time by buildNextPart(), so the window can build them over
// several turns of its event loop.
// Owned by the root view; main thread only; everything it is given outlives it.
#pragma once

#include "Production/RecordingServiceInterface.h"
#include "Views/Main/MainWindowFactory.h"

#include <QWidget>

#include <functional>
#include <vector>

class QSplitter;
class QVBoxLayout;

namespace tessaroy::views {

class CollapsibleSection;
class MainWindowState;
class PreviewProgramCenterView;
class SourcesPanel;

class LiveProductionLayoutView : public QWidget {
    Q_OBJECT
public:
    static constexpr int inspectorWidth = 360;
    static inline const QStringList sectionTitles {QStringLiteral("Scenes"), QStringLiteral("Layers"),
        QStringLiteral("Effects"), QStringLiteral("Output Mapping"), QStringLiteral("Output Controls")};

    LiveProductionLayoutView(MainWindowState& state, production::UnifiedProductionManager& production,
        production::LayerStackManager& layers, production::ScenesManager& scenes,
        production::RecordingServiceInterface& recordingService,
        production::StreamingViewModelInterface& streaming, MainWindowFactory factory,
        QWidget* parent = nullptr);

    // Builds the next part not built yet: first the sources panel with the centre, then each section in
    // turn. True while parts remain.
    bool buildNextPart();

    QSplitter* splitter() const { return m_splitter; }
    SourcesPanel* sourcesPanel() const { return m_sources; }
    PreviewProgramCenterView* centre() const { return m_centre; }
    QWidget* inspector() const { return m_inspector; }
    QList<CollapsibleSection*> sections() const { return m_sections; }

private:
    QSplitter* m_splitter;
    SourcesPanel* m_sources = nullptr;
    PreviewProgramCenterView* m_centre = nullptr;
    QWidget* m_inspector;
    QVBoxLayout* m_sectionColumn;
    QList<CollapsibleSection*> m_sections;
    std::vector<std::function<void()>> m_parts;
    std::size_t m_builtParts = 0;
};

} // namespace tessaroy::views
