/*
 * Builds the output mapping panel: a header with the on/off switch, buttons for two windows and
 * four folding groups, and keeps it in step with the mapping and display managers. Controls write
 * straight to the managers, and what is shown is read back from them, so a change made elsewhere
 * appears here as well. Announcements from either manager request a refresh, the three visual
 * editor switches follow their own flags, and a timer covers the measured frame rate. The make
 * functions create widgets that refresh() later fills, so all of them must have run before the
 * first refresh.
 */
#include "Views/OutputMapping/OutputMappingControlsView.h"

#include "Platform/Ui/FontRole.h"
#include "Views/Controls/IconButton.h"
#include "Views/OutputMapping/AdvancedXYWHControls.h"
#include "Views/OutputMapping/DisclosureGroup.h"
#include "Views/OutputMapping/PanelSectionParts.h"
#include "Views/Style/TahoeDesign.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

namespace tessaroy::views {

namespace {

QLabel* valueLabel(const QString& objectName, platform::FontRole role)
{
    auto* label = new QLabel;
    label->setObjectName(objectName);
    label->setFont(platform::font(role));
    return label;
}

// Neither the labels nor the line has a parent yet; they get one when the caller adds the line to
// a layout installed on a widget.
QHBoxLayout* row(const QString& title, QLabel* value)
{
    auto* line = new QHBoxLayout;
    auto* label = new QLabel(title);
    label->setFont(platform::font(platform::FontRole::caption2));
    line->addWidget(label);
    line->addStretch();
    line->addWidget(value);
    return line;
}

// Sets text, accessible name and colour together so that they cannot drift apart. The wanted
// colour goes through readableTextColor with the label's own palette, so what is drawn may differ
// from the colour passed in.
void colour(QLabel* label, const QString& text, QColor wanted)
{
    label->setText(text);
    label->setAccessibleName(text);
    label->setStyleSheet(colorStyle(readableTextColor(wanted, label->palette())));
}

// Groups under their disclosure headers start this far below them.
constexpr int groupTopPadding = 8;

const QColor& green = TahoeDesign::SystemColors::green;
const QColor& orange = TahoeDesign::SystemColors::orange;
const QColor& red = TahoeDesign::SystemColors::red;
const QColor& gray = TahoeDesign::SystemColors::gray;
const QColor& blue = TahoeDesign::SystemColors::blue;

} // namespace

OutputMappingControlsView::OutputMappingControlsView(output::OutputMappingManager& mapping,
    output::ExternalDisplayManager& displays, const production::PreviewProgramManager* switcher,
    control::ControlSurfaces* controllers, QWidget* parent)
    : QWidget(parent)
    , mapping_(mapping)
    , displays_(displays)
    , windows_(OutputMappingWindows::of(mapping, displays, controllers))
{
    setObjectName(QStringLiteral("outputMappingControls"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    // The header sits on a faint band, the padding inside it, and a line parts it from the rest.
    auto* band = new QWidget;
    band->setObjectName(QStringLiteral("outputMappingHeader"));
    band->setAttribute(Qt::WA_StyledBackground);
    band->setStyleSheet(
        QStringLiteral("QWidget#outputMappingHeader { background: %1; }")
            .arg(TahoeDesign::withOpacity(TahoeDesign::SystemColors::gray, 0.1).name(QColor::HexArgb)));
    auto* header = new QHBoxLayout(band);
    header->setContentsMargins(8, 8, 8, 8);
    auto* title = new QLabel(tr("Output Mapping"));
    title->setFont(platform::font(platform::FontRole::headline));
    header->addWidget(title);
    header->addStretch();
    enabled_ = IconButton::make("eye", tr("Toggle output mapping"), "outputMappingEnabled");
    enabled_->setCheckable(true);
    // Only the manager is written here. The eye symbol and its colour are left to refresh(), which
    // takes them from the manager's value.
    connect(enabled_, &QToolButton::toggled, this, [this](bool on) { mapping_.isEnabled = on; });
    header->addWidget(enabled_);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    auto* top = new QVBoxLayout;
    top->setSpacing(0);
    top->addWidget(band);
    top->addWidget(divider);
    column->addLayout(top);
    auto* windows = new QHBoxLayout;
    panelButton_ = new QPushButton(tr("Output Panel…"));
    panelButton_->setObjectName(QStringLiteral("openOutputPanel"));
    panelButton_->setAccessibleName(panelButton_->text());
    connect(panelButton_, &QPushButton::clicked, this, [this] { windows_.openOutputPanel(); });
    windows->addWidget(panelButton_);
    systemButton_ = new QPushButton(tr("Output System…"));
    systemButton_->setObjectName(QStringLiteral("openOutputSystem"));
    systemButton_->setAccessibleName(systemButton_->text());
    connect(systemButton_, &QPushButton::clicked, this, [this] { windows_.openOutputSystem(); });
    windows->addWidget(systemButton_);
    windows->addStretch();
    column->addLayout(windows);

    auto* transform = new AdvancedXYWHControls(mapping_);
    transform->setContentsMargins(0, groupTopPadding, 0, 0);
    // The make functions do more than return a panel: they set canvas_, the status labels, the
    // start and stop buttons and the performance labels. The connection to canvas_ below and the
    // closing refresh() therefore have to stay after this list. Its order is also the order on
    // screen.
    groups_ = {new DisclosureGroup(tr("Transform Controls"), "slider.horizontal.3", transform),
        new DisclosureGroup(tr("Visual Editor"), "square.dashed", makeVisualEditor(switcher)),
        new DisclosureGroup(tr("External Display"), "rectangle.on.rectangle", makeExternalDisplay()),
        new DisclosureGroup(tr("Performance"), "speedometer", makePerformance())};
    for (DisclosureGroup* group : groups_)
        column->addWidget(group);
    // The signal hands over the mapping as it was before the button moved it, which the canvas
    // needs as the start of its glide; the manager already holds the end.
    connect(
        transform, &AdvancedXYWHControls::movedByButton, canvas_, &InteractiveOutputMappingCanvas::glideFrom);

    subscriptions_ += mapping_.objectWillChange.connect(this, [this] { refreshSoon_.request(); });
    subscriptions_ += displays_.objectWillChange.connect(this, [this] { refreshSoon_.request(); });
    rateTimer_.setInterval(1000);
    // Only the measured rate changes by itself; everything else follows the managers' announcements.
    connect(&rateTimer_, &QTimer::timeout, this, [this] { showRate(); });
    rateTimer_.start();
    // Fills the labels and sets the button states once, as no announcement has been received yet.
    refresh();
}

OutputMappingControlsView::~OutputMappingControlsView() = default;

QWidget* OutputMappingControlsView::makeVisualEditor(const production::PreviewProgramManager* switcher)
{
    auto* editor = new QWidget;
    auto* column = new QVBoxLayout(editor);
    column->setContentsMargins(0, groupTopPadding, 0, 0);
    column->setSpacing(8);
    auto* switches = new QHBoxLayout;
    // The array is gone when this function returns, but the flags it points to are members of the
    // mapping manager. The handlers below may therefore keep the pointer, as long as the manager
    // outlives this view.
    const std::tuple<QString, platform::Published<bool>*, QColor> flags[]
        = {{tr("Live Preview"), &mapping_.livePreviewEnabled, blue}, {tr("Grid"), &mapping_.showGrid, gray},
            {tr("Gizmo"), &mapping_.showGizmo, orange}};
    for (const auto& [title, flag, tint] : flags) {
        auto* toggle = new QCheckBox(title);
        // The title is copied because remove() edits in place: "Live Preview" becomes
        // "LivePreview" and the object is named "visualEditorLivePreview".
        toggle->setObjectName(QStringLiteral("visualEditor") + QString(title).remove(u' '));
        toggle->setAccessibleName(title);
        toggle->setFont(platform::font(platform::FontRole::caption));
        // The check mark and the focus ring take the switch's tint; its title keeps the text colour.
        QPalette tinted = toggle->palette();
        tinted.setColor(QPalette::Text, readableTextColor(tint, tinted));
        tinted.setColor(QPalette::Highlight, tint);
        toggle->setPalette(tinted);
        toggle->setChecked(*flag);
        connect(toggle, &QCheckBox::toggled, this, [flag](bool on) { *flag = on; });
        // The way back, for a flag changed elsewhere. The blocker keeps setChecked from emitting
        // toggled, which would write the value just received into the flag again. With the toggle
        // as context, the connection is tied to the widget it changes.
        subscriptions_ += flag->didChange.connect(toggle, [toggle](bool on) {
            const QSignalBlocker quiet(toggle);
            toggle->setChecked(on);
        });
        switches->addWidget(toggle);
        // The stretch after the first switch keeps Live Preview at the left and pushes Grid and
        // Gizmo to the right.
        if (flag == &mapping_.livePreviewEnabled)
            switches->addStretch();
    }
    column->addLayout(switches);
    canvas_ = new InteractiveOutputMappingCanvas(mapping_, switcher);
    column->addWidget(canvas_);
    return editor;
}

QWidget* OutputMappingControlsView::makeExternalDisplay()
{
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, groupTopPadding, 0, 0);
    column->setSpacing(8);
    auto* statusRow = new QHBoxLayout;
    statusSymbol_ = valueLabel(QStringLiteral("externalOutputSymbol"), platform::FontRole::caption);
    status_ = valueLabel(QStringLiteral("externalOutputStatus"), platform::FontRole::caption);
    description_ = valueLabel(QStringLiteral("externalOutputDisplay"), platform::FontRole::caption2);
    description_->setStyleSheet(colorStyle(secondaryTextColor(description_->palette())));
    statusRow->addWidget(statusSymbol_);
    statusRow->addWidget(status_);
    statusRow->addStretch();
    statusRow->addWidget(description_);
    column->addLayout(statusRow);
    start_ = prominentPanelButton(tr("Start External Output"), QStringLiteral("startExternalOutput"));
    connect(start_, &QPushButton::clicked, this, [this] {
        // The displays are asked for at the click, not taken from the last refresh, since one may
        // have gone in between. With none left the click does nothing; with several the first is
        // used.
        const std::vector<output::DisplayInfo> external = displays_.getExternalDisplays();
        if (!external.empty())
            displays_.startFullScreenOutput(external.front());
    });
    stop_ = new QPushButton(tr("Stop Output"));
    stop_->setObjectName(QStringLiteral("stopExternalOutput"));
    stop_->setAccessibleName(stop_->text());
    stop_->setStyleSheet(colorStyle(readableTextColor(red, stop_->palette())));
    connect(stop_, &QPushButton::clicked, this, [this] { displays_.stopFullScreenOutput(); });
    // Both buttons are always built and share the place: refresh() shows Start while no output
    // runs and Stop while one does.
    column->addWidget(start_);
    column->addWidget(stop_);
    return panel;
}

QWidget* OutputMappingControlsView::makePerformance()
{
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, groupTopPadding, 0, 0);
    column->setSpacing(4);
    // The three value labels start empty; refresh() gives them their first text.
    rate_ = valueLabel(QStringLiteral("outputUpdateRate"), platform::FontRole::caption2);
    processing_ = valueLabel(QStringLiteral("outputProcessing"), platform::FontRole::caption2);
    livePreview_ = valueLabel(QStringLiteral("outputLivePreview"), platform::FontRole::caption2);
    column->addLayout(row(tr("Update Rate:"), rate_));
    column->addLayout(row(tr("Processing:"), processing_));
    column->addLayout(row(tr("Live Preview:"), livePreview_));
    return panel;
}

void OutputMappingControlsView::refresh()
{
    const bool enabled = mapping_.isEnabled;
    const char* eye = enabled ? "eye" : "eye.slash";
    enabled_->setIcon(tintedSymbolIcon(eye, readableTextColor(enabled ? green : red, palette())));
    enabled_->setProperty("symbolName", QString::fromLatin1(eye));
    // Without the blocker setChecked would emit toggled, and the handler would write the value
    // just read back into the manager. It blocks only the eye button and lasts to the end of the
    // function.
    const QSignalBlocker quiet(enabled_);
    enabled_->setChecked(enabled);

    // This one flag decides the status text, the screen symbol and which of the two buttons is
    // visible, so they cannot contradict each other.
    const bool live = displays_.isFullScreenActive;
    colour(status_, live ? tr("Live Output Active") : tr("No Output"), live ? green : gray);
    const char* screen = live ? "tv.fill" : "tv";
    statusSymbol_->setPixmap(
        tintedSymbolIcon(screen, readableTextColor(live ? green : gray, palette())).pixmap(16, 16));
    statusSymbol_->setProperty("symbolName", QString::fromLatin1(screen));
    const std::optional<output::DisplayInfo>& display = displays_.selectedDisplay;
    description_->setText(display ? display->displayDescription() : QString());
    description_->setAccessibleName(description_->text());
    start_->setVisible(!live);
    // Start can be visible yet disabled, when no output runs and no external display is found.
    // This is worked out only here, so a display plugged in later enables the button at the next
    // refresh.
    start_->setEnabled(!displays_.getExternalDisplays().empty());
    stop_->setVisible(live);

    showRate();
    // The manager is asked whether the mapping has an effect worth processing; the position of the
    // eye switch is not read for this line.
    const bool significant = mapping_.hasSignificantMapping();
    colour(processing_, significant ? tr("Mapping Active") : tr("Bypassed"), significant ? orange : gray);
    const bool preview = mapping_.livePreviewEnabled;
    colour(livePreview_, preview ? tr("On") : tr("Off"), preview ? green : gray);
}

void OutputMappingControlsView::showRate()
{
    // The renderer is fetched at each call and not kept, because there is none while no output
    // runs; null then gives "No Output" in grey.
    const output::ExternalOutputRenderer* renderer = displays_.renderer();
    const QString text = renderer
        ? QString::number(qRound(renderer->framesPerSecond())) + QStringLiteral(" FPS")
        : tr("No Output");
    // Skipping on equal text spares a new style sheet every second: 59.94 and 60.02 both round to
    // "60 FPS". The colour cannot be missed by this, since it changes only together with the text,
    // green with a rate and grey without. A new label is empty, so the first call gets through.
    if (text != rate_->text())
        colour(rate_, text, renderer ? green : gray);
}

} // namespace tessaroy::views
