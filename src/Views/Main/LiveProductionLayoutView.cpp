/*
 * Sets up a splitter that at first holds the inspector alone, and queues the rest of the work as
 * closures in m_parts. buildNextPart() runs them strictly in order, with m_builtParts as the
 * position in the queue. The first closure inserts the sources panel and the centre before the
 * inspector, and the later ones add a section each to m_sectionColumn. Until its closure has run,
 * a pane's accessor returns null and a section is absent from sections().
 */
#include "Views/Main/LiveProductionLayoutView.h"

#include "Production/PreviewProgramManager.h"
#include "Views/Controls/WheelFocusGuard.h"
#include "Views/Main/CollapsibleSection.h"
#include "Views/Main/MainWindowState.h"
#include "Views/Main/OutputControlsPanel.h"
#include "Views/Main/PreviewProgramCenterView.h"
#include "Views/Main/SourcesPanel.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

namespace tessaroy::views {

LiveProductionLayoutView::LiveProductionLayoutView(MainWindowState& state,
    production::UnifiedProductionManager& production, production::LayerStackManager& layers,
    production::ScenesManager& scenes, production::RecordingServiceInterface& recordingService,
    production::StreamingViewModelInterface& streaming, MainWindowFactory factory, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("liveProductionLayout"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Horizontal);
    m_splitter->setObjectName(QStringLiteral("liveSplitter"));
    // Keeps a divider from being dragged until a pane disappears; a pane stops at its minimum
    // size.
    m_splitter->setChildrenCollapsible(false);
    row->addWidget(m_splitter);

    // The inspector: a fixed-width scrolling column with 8 of margin on both sides.
    auto* frame = new QWidget;
    frame->setObjectName(QStringLiteral("inspectorFrame"));
    // 360 plus the two margins of 8 gives 376, so the scroll area fits exactly.
    frame->setFixedWidth(inspectorWidth + 16);
    auto* frameRow = new QHBoxLayout(frame);
    frameRow->setContentsMargins(8, 0, 8, 0);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("inspector"));
    scroll->setFixedWidth(inspectorWidth);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(
        QStringLiteral("#inspector { border: 0.5px solid rgba(255,255,255,38); border-radius: 12px; }"));
    frameRow->addWidget(scroll);
    WheelFocusGuard::install(*scroll);
    m_inspector = scroll;
    auto* column = new QWidget;
    // As wide as the inspector whatever its panels ask, so their texts wrap inside it.
    column->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_sectionColumn = new QVBoxLayout(column);
    m_sectionColumn->setContentsMargins(12, 8, 12, 8);
    m_sectionColumn->setSpacing(0);
    // Added first, so sections inserted at 0, 1, 2 and so on push it down and it stays last.
    m_sectionColumn->addStretch();
    scroll->setWidget(column);
    m_splitter->addWidget(frame);
    // QSplitter keeps the factor in the widget's size policy, so it stays with the inspector when
    // the other panes move it to index 2.
    m_splitter->setStretchFactor(0, 0);

    // The queued closures run after the constructor has returned, so they hold plain pointers to
    // the managers and their own copies of the factory.
    production::UnifiedProductionManager* hub = &production;
    production::LayerStackManager* layerStack = &layers;
    production::ScenesManager* scenesManager = &scenes;
    MainWindowState* window = &state;
    production::StreamingViewModelInterface* stream = &streaming;
    production::RecordingServiceInterface* recording = &recordingService;
    m_parts.push_back([this, window, hub, layerStack, recording, factory] {
        m_sources = new SourcesPanel(*window, *hub, *layerStack, factory);
        m_splitter->insertWidget(0, m_sources);
        m_splitter->setStretchFactor(0, 0);
        m_centre = new PreviewProgramCenterView(*hub, *recording, factory);
        m_splitter->insertWidget(1, m_centre);
        // The one pane with a stretch above 0, so the centre takes the width gained when the
        // window grows.
        m_splitter->setStretchFactor(1, 1);
    });
    // One maker for each entry of sectionTitles, in the same order, because the loop below pairs
    // them by index. The factory's functions are called unchecked, and an empty std::function
    // throws, so the factory must come with these slots filled, as withStandIns() leaves them.
    const std::vector<CollapsibleSection::ContentMaker> makers {
        [factory, scenesManager, layerStack] { return factory.makeScenesPanel(*scenesManager, *layerStack); },
        [factory, layerStack, hub] { return factory.makeLayerStackPanel(*layerStack, *hub); },
        [factory, hub] {
            return factory.makeEffectsListPanel(hub->effectManager(), hub->previewProgramManager());
        },
        [factory, hub] { return factory.makeOutputMappingControls(*hub); },
        [factory, hub, window, stream, recording]() -> QWidget* {
            return new OutputControlsPanel(
                *window, *stream, factory.makeAudioLevelPanel(*hub), nullptr, recording);
        },
    };
    for (qsizetype index = 0; index < sectionTitles.size(); ++index) {
        m_parts.push_back([this, window, index, maker = makers[std::size_t(index)]] {
            auto* section = new CollapsibleSection(sectionTitles[index], true, maker);
            section->setObjectName(QStringLiteral("inspectorSection"));
            section->setAnimationsAllowed([window] { return window->animationsAllowed(); });
            // Above the stretch that keeps the sections at the top.
            m_sectionColumn->insertWidget(int(index), section);
            m_sections.append(section);
        });
    }
}

bool LiveProductionLayoutView::buildNextPart()
{
    // The counter moves on before the part runs, so a part that led back here would start the next
    // one and not repeat itself. With one part for the panes and five for the sections, calls one
    // to five return true, the sixth builds the last section and returns false, and later calls do
    // nothing.
    if (m_builtParts < m_parts.size())
        m_parts[m_builtParts++]();
    return m_builtParts < m_parts.size();
}

} // namespace tessaroy::views
