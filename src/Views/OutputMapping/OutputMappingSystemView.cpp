/*
 * Shows the state of the whole output system in one scrolling column and offers its main
 * operations. The constructor builds the header and groups once, and refresh() then writes the
 * current state of the manager and control surfaces into those widgets. Change notifications from
 * the manager and the surfaces request further refreshes through refreshSoon_, while buttons and
 * the check box act on the manager directly. The builders fill lists that refresh() reads by fixed
 * index, so the order in which they append is part of the contract between them. Dialogs go
 * through present(), which keeps one open at a time.
 */
#include "Views/OutputMapping/OutputMappingSystemView.h"

#include "Control/ControlSurfaces.h"
#include "Control/OSC/OSCController.h"
#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"
#include "Views/OutputMapping/ControllerSheets.h"
#include "Views/OutputMapping/OutputStatusIndicator.h"
#include "Views/OutputMapping/OutputStatusRow.h"
#include "Views/OutputMapping/PanelSectionParts.h"
#include "Views/OutputMapping/PresetFigures.h"
#include "Views/OutputMapping/PresetManagerView.h"
#include "Views/OutputMapping/SavePresetDialog.h"
#include "Views/OutputMapping/StoredPreset.h"
#include "Views/OutputMapping/SystemControlGroup.h"
#include "Views/Shell/WindowGeometry.h"
#include "Views/Style/TahoeDesign.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

// The most presets shown as tiles, which makes two rows in the grid of three columns. Further
// presets are only counted in the line below the grid.
constexpr int tileCount = 6;

// The title also serves as the accessible name, and it is the text that shownGroups() reports.
QGroupBox* systemGroup(const QString& title, const char* objectName)
{
    auto* group = new QGroupBox(title);
    group->setObjectName(QLatin1String(objectName));
    group->setAccessibleName(title);
    return group;
}

} // namespace

// The control surfaces may be null one by one, and either action may be empty; what depends on
// them is then marked unavailable, hidden or disabled. The manager is kept by reference and must
// outlive the view.
OutputMappingSystemView::OutputMappingSystemView(
    output::OutputMappingManager& mappingManager, ControlSurfaces surfaces, Actions actions, QWidget* parent)
    : QWidget(parent)
    , mappingManager_(mappingManager)
    , surfaces_(surfaces)
{
    setObjectName(QStringLiteral("outputMappingSystemView"));
    setWindowTitle(tr("Output Mapping System"));
    setAccessibleName(tr("Output Mapping System"));
    setMinimumSize(400, 600);
    WindowGeometry::adopt(*this, QStringLiteral("outputMappingSystem"), QSize(480, 680));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeHeader());
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content is made to follow the width of the viewport, so the column scrolls vertically
    // only.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    groups_ = new QVBoxLayout(content);
    groups_->setContentsMargins(12, 12, 12, 12);
    groups_->setSpacing(16);
    groups_->addWidget(makeMappingGroup(std::move(actions.openVisualEditor)));
    control_ = new SystemControlGroup(
        surfaces_, [this] { present(new HotkeyListView(surfaces_.hotkeys, this)); },
        [this] { present(new ControllerSettingsView(this)); });
    // An explicit hide before the group joins the layout keeps it hidden when the window is shown.
    // After that the Show Advanced button flips it.
    control_->hide();
    groups_->addWidget(control_);
    groups_->addWidget(makePresetsGroup());
    groups_->addWidget(makeStatusGroup());
    setupGuide_ = panelButton(tr("Setup Guide…"), QStringLiteral("systemSetupGuide"));
    // Must come before the connect below, which moves the function out; tested afterwards, it
    // could no longer be relied on to tell whether an action was given.
    setupGuide_->setEnabled(bool(actions.openSetupGuide));
    connect(setupGuide_, &QPushButton::clicked, this, [open = std::move(actions.openSetupGuide)] {
        if (open)
            open();
    });
    groups_->addWidget(setupGuide_, 0, Qt::AlignLeft);
    groups_->addStretch();
    scroll->setWidget(content);
    column->addWidget(scroll, 1);

    // Any change of the manager leads to a full refresh, so refresh() has to cope with being run
    // at any time and repeatedly.
    subscriptions_ += mappingManager_.objectWillChange.connect(this, [this] { refreshSoon_.request(); });
    for (ControlSurface* surface : {surfaces_.osc, surfaces_.midi, surfaces_.hotkeys})
        if (surface)
            subscriptions_ += surface->objectWillChange.connect(this, [this] { refreshSoon_.request(); });
    // Comes last because refresh() uses the labels, indicators, rows and grid without checking
    // that they exist.
    refresh();
}

// Creates the description label and the four indicators, both left without content until the first
// refresh.
QWidget* OutputMappingSystemView::makeHeader()
{
    auto* header = new QWidget;
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Base);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(12, 12, 12, 12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    auto* titleRow = new QHBoxLayout;
    const QFont headline = platform::font(platform::FontRole::headline);
    auto* symbol = new QLabel;
    symbol->setObjectName(QStringLiteral("systemTitleSymbol"));
    // The symbol is a square with the side of the headline font's pixel size. That needs a font
    // sized in pixels, as pixelSize() gives -1 for one sized in points. The device pixel ratio is
    // read once, while the header is built.
    symbol->setPixmap(
        platform::SymbolIcon::tinted("rectangle.resize", QSize(headline.pixelSize(), headline.pixelSize()),
            TahoeDesign::SystemColors::blue, devicePixelRatioF()));
    titleRow->addWidget(symbol);
    auto* title = panelSectionTitle(tr("Output Mapping System"));
    title->setFont(headline);
    titleRow->addWidget(title);
    titleRow->addStretch();
    titles->addLayout(titleRow);
    description_ = panelCaption(QStringLiteral("systemMappingDescription"));
    titles->addWidget(description_);
    row->addLayout(titles);
    row->addStretch();
    auto* indicators = new QHBoxLayout;
    indicators->setSpacing(8);
    // refresh() addresses the indicators by place: 0 mapping, 1 OSC, 2 MIDI, 3 keys. A change of
    // order here needs the same change there.
    const std::pair<const char*, QString> shown[] = {{"rectangle.resize", tr("Mapping")},
        {"network", tr("OSC")}, {"pianokeys", tr("MIDI")}, {"keyboard", tr("Keys")}};
    for (const auto& [symbol, label] : shown) {
        auto* indicator = new OutputStatusIndicator(symbol, label);
        indicators_.append(indicator);
        indicators->addWidget(indicator);
    }
    row->addLayout(indicators);
    return header;
}

// Builds the switch, the action buttons and the four readout lines. Buttons and readout share
// mappingDetails_, so that refresh() can hide them together while the mapping is off.
QGroupBox* OutputMappingSystemView::makeMappingGroup(std::function<void()> openVisualEditor)
{
    auto* group = systemGroup(tr("Output Mapping"), "systemOutputMapping");
    auto* column = new QVBoxLayout(group);
    column->setSpacing(12);
    auto* top = new QHBoxLayout;
    enabled_ = new QCheckBox(tr("Enable Output Mapping"));
    enabled_->setObjectName(QStringLiteral("systemEnableOutputMapping"));
    enabled_->setAccessibleName(enabled_->text());
    // Reacts to toggled, which a setChecked() from code emits too; refresh() therefore blocks the
    // signals while it copies the manager's state into the box.
    connect(enabled_, &QCheckBox::toggled, this, [this](bool on) { mappingManager_.isEnabled = on; });
    top->addWidget(enabled_);
    top->addStretch();
    showAdvanced_ = panelButton(tr("Show Advanced"), QStringLiteral("systemShowAdvanced"));
    showAdvanced_->setFlat(true);
    showAdvanced_->setStyleSheet(
        colorStyle(readableTextColor(TahoeDesign::SystemColors::blue, showAdvanced_->palette())));
    // control_ does not exist yet when this is connected; it is read at the click, after the
    // constructor has set it. isHidden() tells the group's own state regardless of whether its
    // parents are on screen, so passing it to setVisible() flips the group.
    connect(
        showAdvanced_, &QPushButton::clicked, this, [this] { control_->setVisible(control_->isHidden()); });
    top->addWidget(showAdvanced_);
    column->addLayout(top);

    mappingDetails_ = new QWidget;
    auto* details = new QVBoxLayout(mappingDetails_);
    details->setContentsMargins(0, 0, 0, 0);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    // The actions copy this pointer and do not need the view itself.
    output::OutputMappingManager* manager = &mappingManager_;
    const std::pair<QString, std::function<void()>> buttons[] = {
        {tr("Fit Screen"), [manager] { manager->fitToScreen(); }},
        {tr("Center"), [manager] { manager->centerOutput(); }},
        {tr("Reset"), [manager] { manager->resetMapping(); }},
        {tr("Visual Editor"), std::move(openVisualEditor)},
    };
    // The number of buttons already appended serves as the index: it is 3 when the fourth, Visual
    // Editor, is made. That one gets the prominent style, and the stretch added in front of it
    // pushes it to the right edge.
    for (const auto& [text, action] : buttons) {
        auto* button = mappingActions_.size() == 3
            ? prominentPanelButton(text, QStringLiteral("systemMappingAction"))
            : panelButton(text, QStringLiteral("systemMappingAction"));
        connect(button, &QPushButton::clicked, this, [action] {
            if (action)
                action();
        });
        // An empty function, possible here only for Visual Editor, leaves its button visible but
        // disabled.
        button->setEnabled(bool(action));
        if (mappingActions_.size() == 3)
            actions->addStretch();
        actions->addWidget(button);
        mappingActions_.append(button);
    }
    details->addLayout(actions);
    auto* readoutRow = new QHBoxLayout;
    readoutRow->setContentsMargins(0, 4, 0, 0);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    left->setSpacing(2);
    right->setSpacing(2);
    for (int index = 0; index < 4; ++index) {
        auto* line = panelCaption(QStringLiteral("systemReadout"));
        readout_.append(line);
        (index < 2 ? left : right)->addWidget(line, 0, index < 2 ? Qt::AlignLeft : Qt::AlignRight);
    }
    readoutRow->addLayout(left);
    readoutRow->addStretch();
    readoutRow->addLayout(right);
    details->addLayout(readoutRow);
    column->addWidget(mappingDetails_);
    return group;
}

// Leaves the tile grid empty, as the tiles are made by refresh() when there are presets to show.
QGroupBox* OutputMappingSystemView::makePresetsGroup()
{
    auto* group = systemGroup(tr("Presets"), "systemPresets");
    auto* column = new QVBoxLayout(group);
    column->setSpacing(12);
    auto* current = new QHBoxLayout;
    auto* currentCaption = new QLabel(tr("Current Preset:"));
    currentCaption->setFont(platform::font(platform::FontRole::subheadline));
    current->addWidget(currentCaption);
    currentPreset_ = new QLabel;
    currentPreset_->setObjectName(QStringLiteral("systemCurrentPreset"));
    current->addWidget(currentPreset_);
    current->addStretch();
    column->addLayout(current);
    tileGrid_ = new QGridLayout;
    tileGrid_->setVerticalSpacing(8);
    // Three columns of equal share, however many tiles there are.
    for (int place = 0; place < 3; ++place)
        tileGrid_->setColumnStretch(place, 1);
    column->addLayout(tileGrid_);
    overflow_ = panelCaption(QStringLiteral("systemPresetOverflow"));
    overflow_->setAlignment(Qt::AlignCenter);
    column->addWidget(overflow_);
    auto* actions = new QHBoxLayout;
    managePresets_ = panelButton(tr("Manage Presets"), QStringLiteral("systemManagePresets"));
    connect(managePresets_, &QPushButton::clicked, this, [this] {
        // The callback captures the manager instead of the view, so it can open the manager's
        // panel without relying on this view still being there.
        present(new PresetManagerView(
            mappingManager_, [&mapping = mappingManager_] { mapping.showPanel(); }, this));
    });
    saveCurrent_ = prominentPanelButton(tr("Save Current"), QStringLiteral("systemSaveCurrent"));
    connect(saveCurrent_, &QPushButton::clicked, this,
        [this] { present(new SavePresetDialog(mappingManager_, this)); });
    actions->addWidget(managePresets_);
    actions->addStretch();
    actions->addWidget(saveCurrent_);
    column->addLayout(actions);
    return group;
}

// The order of the labels fixes the indexes that refresh() uses: 0 resolution, 1 renderer, 2
// snapping, 3 OSC port, 4 MIDI devices.
QGroupBox* OutputMappingSystemView::makeStatusGroup()
{
    auto* group = systemGroup(tr("System Status"), "systemStatus");
    auto* column = new QVBoxLayout(group);
    column->setSpacing(8);
    for (const QString& label :
        {tr("Output Resolution"), tr("Renderer"), tr("Snap to Edges"), tr("OSC Port"), tr("MIDI Devices")}) {
        auto* row = new OutputStatusRow(label);
        statusRows_.append(row);
        column->addWidget(row);
    }
    return group;
}

// Takes a newly made dialog and shows it in place of the one now open, which is closed first.
// Deletion on close disposes of the dialog, so callers must pass one from the heap and not keep
// it. open() returns at once, before the user has answered.
void OutputMappingSystemView::present(QDialog* sheet)
{
    if (sheet_)
        sheet_->close();
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet_ = sheet;
    sheet->open();
}

// Goes by each group's own hidden flag instead of isVisible(), so the answer is right even before
// the window is on screen. The advanced group is left out until it is switched on.
QStringList OutputMappingSystemView::shownGroups() const
{
    QStringList titles;
    for (const QGroupBox* group : findChildren<QGroupBox*>())
        if (!group->isHidden())
            titles.append(group->title());
    return titles;
}

// Copies the whole state into the widgets on every call instead of tracking what changed. It
// creates nothing but missing preset tiles, so repeated calls are harmless.
void OutputMappingSystemView::refresh()
{
    setPanelText(description_, mappingManager_.mappingDescription());
    // Asks a surface one yes or no question and answers false for a null one, which spares the
    // calls below their own null checks.
    const auto reported = [](const ControlSurface* surface, bool (ControlSurface::*state)() const) {
        return surface && (surface->*state)();
    };
    // Indexed like the indicators. The first entry is empty because the mapping, unlike the
    // surfaces, cannot be absent.
    const QString unavailable[] = {QString(), controlSurfaceUnavailableReason(tr("OSC")),
        controlSurfaceUnavailableReason(tr("MIDI")), controlSurfaceUnavailableReason(tr("hotkey"))};
    indicators_[0]->showStatus(mappingManager_.isEnabled);
    // The reason is passed only when the surface is missing; one that exists but is not connected
    // shows as off without it.
    indicators_[1]->showStatus(
        reported(surfaces_.osc, &ControlSurface::isConnected), surfaces_.osc ? QString() : unavailable[1]);
    indicators_[2]->showStatus(
        reported(surfaces_.midi, &ControlSurface::isConnected), surfaces_.midi ? QString() : unavailable[2]);
    // Keys go by isEnabled(), whereas OSC and MIDI go by isConnected().
    indicators_[3]->showStatus(reported(surfaces_.hotkeys, &ControlSurface::isEnabled),
        surfaces_.hotkeys ? QString() : unavailable[3]);

    {
        // Without the blocker, setChecked() would emit toggled and write the value just read back
        // to the manager.
        const QSignalBlocker quiet(enabled_);
        enabled_->setChecked(mappingManager_.isEnabled);
    }
    mappingDetails_->setVisible(mappingManager_.isEnabled);
    const output::OutputMapping& mapping = mappingManager_.currentMapping;
    const QPointF position = mappingManager_.pixelPosition();
    const QSizeF size = mappingManager_.pixelSize();
    setPanelText(readout_[0],
        tr("Position: ") + wholeFigure(position.x()) + QStringLiteral(", ") + wholeFigure(position.y()));
    setPanelText(readout_[1],
        tr("Size: ") + wholeFigure(size.width()) + QStringLiteral("×") + wholeFigure(size.height()));
    // Two decimals with a point in every locale, as asprintf() does not localise numbers: a scale
    // of 1.5 reads "1.50x".
    setPanelText(readout_[2], tr("Scale: ") + QString::asprintf("%.2fx", mapping.scale));
    setPanelText(readout_[3], tr("Rotation: ") + presetRotationFigure(mapping));

    // Empty when no preset is selected; the label then reads "Custom" in orange and regular weight
    // instead of the name in blue and medium weight.
    const std::optional<output::OutputMappingPreset>& selected = mappingManager_.selectedPreset.get();
    setPanelText(currentPreset_, selected ? selected->name : tr("Custom"));
    currentPreset_->setFont(selected ? platform::font(platform::FontRole::subheadline, QFont::Medium)
                                     : platform::font(platform::FontRole::subheadline));
    currentPreset_->setStyleSheet(colorStyle(
        readableTextColor(selected ? TahoeDesign::SystemColors::blue : TahoeDesign::SystemColors::orange,
            currentPreset_->palette())));
    // The tiles stay from one refresh to the next, each given the preset now in its place, so a press
    // or a screen reader's place on one is never lost to a change of the mapping.
    const QList<output::OutputMappingPreset>& presets = mappingManager_.presets.get();
    // Rebuilt on each refresh to hold the ids of the presets now shown, in tile order, while
    // tiles_ only ever grows. It can therefore be shorter than tiles_.
    tileIDs_.clear();
    // If five presets shrink to two, tiles 0 and 1 get new names, 2 to 4 are hidden, and place 5,
    // which never had a tile, ends the loop.
    for (qsizetype index = 0; index < tileCount; ++index) {
        const bool shown = index < presets.size();
        // Presets fill the places from 0 without gaps, so a missing tile is always the next one to
        // append and its index matches its place in tiles_.
        if (shown && index == tiles_.size()) {
            auto* tile = panelButton(QString(), QStringLiteral("systemPresetTile"));
            tile->setFont(platform::font(platform::FontRole::caption));
            // The tile remembers its place, not a preset, because a later refresh may put another
            // preset there. The id is read at the press, and the bounds check covers a place that
            // no longer has one.
            connect(tile, &QPushButton::clicked, this, [this, index] {
                if (index >= tileIDs_.size())
                    return;
                // Nothing is applied if the id no longer leads to a preset.
                if (const auto preset = storedPreset(mappingManager_, tileIDs_[index]))
                    mappingManager_.applyPreset(*preset);
            });
            // Fills row by row: index 4 goes to row 1, column 1.
            tileGrid_->addWidget(tile, int(index / 3), int(index % 3));
            tiles_.append(tile);
        }
        if (index >= tiles_.size())
            break;
        if (shown) {
            tiles_[index]->setText(presets[index].name);
            tiles_[index]->setAccessibleName(presets[index].name);
            tileIDs_.append(presets[index].id);
        }
        tiles_[index]->setVisible(shown);
    }
    // Eight presets read "+ 2 more presets". With six or fewer the number is zero or negative, and
    // the line is hidden just below.
    setPanelText(
        overflow_, QStringLiteral("+ ") + QString::number(presets.size() - tileCount) + tr(" more presets"));
    overflow_->setVisible(presets.size() > tileCount);

    using Status = OutputStatusRow::StatusType;
    const QSizeF canvas = mappingManager_.canvasSize;
    statusRows_[0]->showStatus(
        wholeFigure(canvas.width()) + QStringLiteral("×") + wholeFigure(canvas.height()), Status::info);
    const std::shared_ptr<platform::Device>& device = mappingManager_.metalDevice();
    statusRows_[1]->showStatus(device ? QString::fromStdString(device->name()) : QString(), Status::success);
    // With snapping on, a threshold of 10 reads "±10px"; otherwise the row says "Off" in the
    // neutral style.
    const bool snapping = mappingManager_.snapToEdges;
    statusRows_[2]->showStatus(snapping
            ? QStringLiteral("±") + wholeFigure(mappingManager_.snapThreshold) + QStringLiteral("px")
            : tr("Off"),
        snapping ? Status::success : Status::neutral);
    // Uses the surface without a null check, unlike reported(), so it may be called only where the
    // surface is known to exist.
    const auto connectedStatus = [](const ControlSurface* surface) {
        return surface->isConnected() ? Status::success : Status::warning;
    };
    // The row is shown only while OSC exists and is enabled. Its text is kept current even when
    // hidden, taken from the OSC controller's port if there are controllers and from the surface's
    // endpoint if not.
    statusRows_[3]->setVisible(reported(surfaces_.osc, &ControlSurface::isEnabled));
    // The port asked for, also while the listener is not ready yet.
    if (surfaces_.osc)
        statusRows_[3]->showStatus(surfaces_.controllers
                ? QString::number(surfaces_.controllers->oscController().port.get())
                : surfaces_.osc->endpoint(),
            connectedStatus(surfaces_.osc));
    // Follows the same rule as the OSC row: hidden when MIDI is absent or disabled, and otherwise
    // giving the number of entries, with a warning while not connected.
    statusRows_[4]->setVisible(reported(surfaces_.midi, &ControlSurface::isEnabled));
    if (surfaces_.midi)
        statusRows_[4]->showStatus(QString::number(surfaces_.midi->entries().size()) + tr(" available"),
            connectedStatus(surfaces_.midi));
}

} // namespace tessaroy::views
