/*
 * Fills the panel with sections built afresh from the stage, the screen state and the camera
 * feeds. The constructor ties seven published values to requestRebuild(), and build() reads the
 * current values again, so a changed figure is not written into a standing widget. build() sets
 * the order of the sections; each add method gets a card and its inner layout from
 * propertySection() and then fills that layout. The buttons run the functions handed over in
 * Actions, and a debug tool without its function is shown disabled.
 */
#include "Views/VirtualProduction/LeftPanel.h"

#include "Views/VirtualProduction/PanelBlocks.h"
#include "Views/VirtualProduction/ScreenColors.h"

#include "Control/Hotkeys/KeyCombinationText.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace tessaroy::views {

namespace {

QLabel* leftPanelText(const QString& text, const QColor& color, const QFont& font)
{
    QLabel* label = panelText(text, color, font);
    // The panel is narrow, so a long or translated text has to grow downwards instead of being cut
    // off or pushing the panel wider.
    label->setWordWrap(true);
    return label;
}

QFont leftPanelFootnote()
{
    return platform::font(platform::FontRole::footnote, QFont::Medium);
}

QFont leftPanelCaption()
{
    return platform::font(platform::FontRole::caption);
}

// A column of its own inside a section, for the section's own alignment and spacing.
QVBoxLayout* leftPanelColumn(QVBoxLayout& section, int spacing, Qt::Alignment alignment)
{
    auto* column = new QVBoxLayout;
    column->setSpacing(spacing);
    column->setAlignment(alignment);
    // From here the section owns the new layout; callers keep the returned pointer just to add to
    // it.
    section.addLayout(column);
    return column;
}

// A symbol in its colour before a line of text, as tall as the text.
QWidget* leftPanelSymbolLine(const char* symbol, const QColor& color, const QString& text)
{
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    const QFont font = leftPanelFootnote();
    // The symbol takes its height from the metrics of the font used for the text, so a change of
    // the footnote font resizes both together.
    row->addWidget(symbolLabel(symbol, color, QFontMetrics(font).height()));
    // The stretch of 1 gives the text all the width the symbol leaves, which the word wrap needs
    // to break lines late.
    row->addWidget(leftPanelText(text, ScreenColors::primaryText, font), 1);
    return line;
}

const QColor leftPanelSummary = TahoeDesign::withOpacity(Qt::white, 0.7);
// Shared by the selection and the feed list: both show this many entries at most and sum up the
// rest in one line.
constexpr std::size_t leftPanelRowLimit = 3;

} // namespace

LeftPanel::LeftPanel(studio::VirtualStudioManager& stage, VirtualProductionState& state,
    devices::CameraFeedManager& feeds, Actions actions, QWidget* parent)
    : RebuildingPanel(parent)
    , m_stage(stage)
    , m_state(state)
    , m_feeds(feeds)
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("leftPanel"));
    // The signals carry values of different types, so the lambda is generic and ignores its
    // argument; build() reads the values from their owners instead.
    const auto again = [this](const auto&) { requestRebuild(); };
    subscriptions() += state.selectedTool.didChange.connect(this, again);
    subscriptions() += state.selectedObjects.didChange.connect(this, again);
    subscriptions() += stage.studioObjects.didChange.connect(this, again);
    subscriptions() += stage.virtualCameras.didChange.connect(this, again);
    subscriptions() += feeds.activeFeeds.didChange.connect(this, again);
    subscriptions() += feeds.discoveredCameraDevices.didChange.connect(this, again);
    subscriptions() += feeds.selectedFeedForLiveProduction.didChange.connect(this, again);
    // Comes last because build() reads the members set above, and it has to be called from here:
    // during the base constructor this class's build() could not yet be reached.
    rebuild();
}

void LeftPanel::build(QVBoxLayout& column)
{
    column.setContentsMargins(12, 16, 12, 16);
    column.setSpacing(16);
    // The four entries must have one tuple type for the array to be deduced, so the counts are
    // turned into text here and the symbol literals, though of different lengths, all decay to
    // const char*.
    const std::array stats {
        std::tuple {tr("Selected Tool"), studio::studioToolName(m_state.selectedTool), ScreenColors::blue,
            "cursorarrow"},
        std::tuple {tr("Objects"), QString::number(m_stage.studioObjects->size()), ScreenColors::green,
            "cube.box.fill"},
        std::tuple {tr("Cameras"), QString::number(m_stage.virtualCameras->size()), ScreenColors::orange,
            "video.fill"},
        std::tuple {tr("Camera Feeds"), QString::number(m_feeds.activeFeeds->size()), ScreenColors::purple,
            "camera.tv"},
    };
    QVBoxLayout* cards = leftPanelColumn(column, 12, {});
    for (const auto& [title, value, color, symbol] : stats)
        cards->addWidget(statsCard(title, value, color, symbol));
    addCameraManagement(column);
    addShortcuts(column);
    // Without a selection the whole section is left out, heading included; the other sections stay
    // and show hints when they have nothing to list.
    if (!m_state.selectedObjects->empty())
        addSelectedObjects(column);
    addLiveFeeds(column);
    addDebugTools(column);
    // Takes up the spare height below the last section, so the sections stay packed at the top.
    column.addStretch();
}

// Shows one of two contents. With no device it offers hints and the discovery button and returns;
// otherwise it shows the counts. With 2 devices and no running feed, that is the single line for 2
// cameras, as the feed line needs at least one active feed.
void LeftPanel::addCameraManagement(QVBoxLayout& column)
{
    // propertySection() sets this pointer to the layout inside the card, so it may be used only
    // after that call. The other add methods follow the same pattern.
    QVBoxLayout* section = nullptr;
    column.addWidget(propertySection(tr("Camera Management"), section));
    const std::size_t devices = m_feeds.availableDevices().size();
    QVBoxLayout* content = leftPanelColumn(*section, 12, Qt::AlignLeading);
    if (devices == 0) {
        QVBoxLayout* hints = leftPanelColumn(*content, 8, Qt::AlignHCenter);
        for (QLabel* hint : {leftPanelText(tr("Click 'Discover Cameras' to find devices"),
                                 ScreenColors::secondaryText, leftPanelFootnote()),
                 leftPanelText(tr("Connect feeds to LED walls for content"), ScreenColors::tertiaryText,
                     leftPanelCaption())}) {
            hint->setAlignment(Qt::AlignHCenter);
            hints->addWidget(hint);
        }
        QPushButton* discover = modernButton(
            tr("Discover Cameras"), "magnifyingglass", ScreenColors::blue, m_actions.discoverCameras);
        discover->setObjectName(QStringLiteral("discoverCamerasButton"));
        hints->addWidget(discover);
        return;
    }
    QVBoxLayout* counts = leftPanelColumn(*content, 8, Qt::AlignLeading);
    counts->addWidget(leftPanelSymbolLine(
        "checkmark.circle.fill", ScreenColors::green, tr("%1 camera(s) available").arg(devices)));
    // A count of zero is not written out; the line is simply absent.
    if (!m_feeds.activeFeeds->empty())
        counts->addWidget(leftPanelSymbolLine(
            "tv.fill", ScreenColors::blue, tr("%1 feed(s) active").arg(m_feeds.activeFeeds->size())));
}

// Only a legend: no key is bound here. The keys are written out by hand, so a binding changed
// elsewhere has to be changed here too.
void LeftPanel::addShortcuts(QVBoxLayout& column)
{
    QVBoxLayout* section = nullptr;
    column.addWidget(propertySection(tr("Shortcuts"), section));
    const std::array shortcuts {std::pair {Qt::Key_V, tr("Select")}, std::pair {Qt::Key_L, tr("LED Wall")},
        std::pair {Qt::Key_C, tr("Camera")}, std::pair {Qt::Key_B, tr("Object Browser")},
        std::pair {Qt::Key_D, tr("Drag Menu")}};
    // The key goes through keySequenceText() and is not spelled out, so the legend uses the
    // application's common way of writing keys.
    for (const auto& [key, description] : shortcuts)
        section->addWidget(shortcutRow(control::keySequenceText(QKeySequence(key)), description));
}

// Looks up each selected id among the stage's objects. The ids come from a std::set, so the rows
// appear in id order, not in the order in which the objects were chosen.
void LeftPanel::addSelectedObjects(QVBoxLayout& column)
{
    QVBoxLayout* section = nullptr;
    QWidget* card = propertySection(tr("Selected Objects"), section);
    card->setObjectName(QStringLiteral("selectedObjectsSection"));
    column.addWidget(card);
    const std::set<QUuid>& ids = m_state.selectedObjects;
    std::size_t shown = 0;
    for (const QUuid& id : ids) {
        // The count is compared before it is raised, so the fourth id ends the loop. Ids are
        // counted whether or not an object is found for them.
        if (shown++ == leftPanelRowLimit)
            break;
        const auto& objects = m_stage.studioObjects.get();
        const auto found
            = std::ranges::find_if(objects, [&](const auto& object) { return object->id == id; });
        // An id with no object on the stage gets no row.
        if (found != objects.end())
            section->addWidget(selectedObjectRow(**found));
    }
    // The remainder is taken from the number of ids: with 5 selected, three are looked up and the
    // line says "... and 2 more".
    if (ids.size() > leftPanelRowLimit)
        section->addWidget(leftPanelText(
            tr("... and %1 more").arg(ids.size() - leftPanelRowLimit), leftPanelSummary, leftPanelCaption()));
}

void LeftPanel::addLiveFeeds(QVBoxLayout& column)
{
    QVBoxLayout* section = nullptr;
    column.addWidget(propertySection(tr("Live Production Feeds"), section));
    const auto& feeds = m_feeds.activeFeeds.get();
    if (feeds.empty()) {
        QVBoxLayout* hints = leftPanelColumn(*section, 4, Qt::AlignLeading);
        hints->addWidget(
            leftPanelText(tr("No active camera feeds"), ScreenColors::secondaryText, leftPanelFootnote()));
        hints->addWidget(leftPanelText(
            tr("Start cameras in Live Production mode"), ScreenColors::tertiaryText, leftPanelCaption()));
        return;
    }
    // May be null when no feed is chosen, hence the test before its id is compared below. Feeds
    // are matched by id, not by pointer.
    const auto& chosen = m_feeds.selectedFeedForLiveProduction.get();
    // Rows follow the order of activeFeeds. With 5 feeds, indexes 0 to 2 get rows and the line
    // below says "... +2 more"; a chosen feed at index 3 or later has no row to mark.
    for (std::size_t i = 0; i < std::min(feeds.size(), leftPanelRowLimit); ++i)
        section->addWidget(activeFeedRow(*feeds[i], chosen && chosen->id == feeds[i]->id));
    if (feeds.size() > leftPanelRowLimit)
        section->addWidget(leftPanelText(
            tr("... +%1 more").arg(feeds.size() - leftPanelRowLimit), leftPanelSummary, leftPanelCaption()));
    QLabel* hint = leftPanelText(
        tr(" Right-click LED walls → 'Connect to Camera'"), ScreenColors::blue, leftPanelCaption());
    hint->setContentsMargins(0, 4, 0, 0);
    section->addWidget(hint);
}

// Lists the tools in a table and makes one button from each entry. Whether a tool can be used is
// decided by its action alone: an empty function gives a disabled button, so a new tool needs only
// a new entry.
void LeftPanel::addDebugTools(QVBoxLayout& column)
{
    QVBoxLayout* section = nullptr;
    column.addWidget(propertySection(tr("Debug Tools"), section));
    struct Tool {
        QString title;
        const char* symbol;
        QColor color;
        std::function<void()> action; // none: not available to this screen
        QString unavailable;
    };
    const QString noBackend = tr("No camera backend is available to this screen");
    // Binds one window kind to the shared opener. Without an opener it returns an empty function,
    // not a lambda that would fail on the click, so the loop below sees the tool as missing.
    const auto window = [this](CameraDiagnosticsKind kind) -> std::function<void()> {
        if (!m_actions.openDiagnosticsWindow)
            return {};
        // The opener is captured by copy, so the action does not reach back into the panel when it
        // runs.
        return [open = m_actions.openDiagnosticsWindow, kind] { open(kind); };
    };
    const QString noWindows = tr("The camera diagnostics windows are not available to this screen");
    using enum CameraDiagnosticsKind;
    const std::array tools {
        Tool {
            tr("Debug Cameras"), "camera.metering.unknown", ScreenColors::purple, m_actions.debugCameras, {}},
        Tool {tr("Quick Camera Diagnostic"), "stethoscope.circle", ScreenColors::red, window(quickDiagnostic),
            noWindows},
        Tool {tr("Test Camera Access"), "camera.circle", ScreenColors::blue, m_actions.testCameraAccess,
            noBackend},
        Tool {tr("Test LED Wall Materials"), "tv.circle", ScreenColors::yellow,
            m_actions.testLEDWallMaterials, {}},
        Tool {tr("Open Camera Debug"), "terminal", ScreenColors::purple, window(debugConsole), noWindows},
        Tool {tr("Simple Camera Test"), "viewfinder.circle", ScreenColors::green, window(simpleTest),
            noWindows},
        Tool {tr("Run Full Diagnostic"), "stethoscope", ScreenColors::red, m_actions.runFullDiagnostic,
            noBackend},
        Tool {tr("Advanced Debug"), "cpu", ScreenColors::purple, window(advancedDebug), noWindows},
        Tool {tr("State Monitor"), "gauge.with.dots.needle.67percent", ScreenColors::cyan,
            window(stateMonitor), noWindows},
    };
    for (const Tool& tool : tools) {
        // Calling an empty std::function throws std::bad_function_call, so a button without an
        // action is given one that does nothing, besides being disabled below.
        QPushButton* button = modernButton(
            tool.title, tool.symbol, tool.color, tool.action ? tool.action : [] {});
        if (!tool.action) {
            button->setEnabled(false);
            button->setToolTip(tool.unavailable);
        }
        section->addWidget(button);
    }
}

} // namespace tessaroy::views
