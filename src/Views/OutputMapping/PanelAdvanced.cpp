/*
 * Builds the snapping controls and the external control switches, then keeps them matched to the
 * manager and the surfaces. User input is written straight to those objects, and their change
 * signals request a refresh that reads everything back. refresh blocks the signals of the boxes
 * and the slider it sets, so showing a value is never mistaken for the user choosing one.
 */
#include "Views/OutputMapping/PanelAdvanced.h"

#include "Views/OutputMapping/ControlSurfaceSwitch.h"
#include "Views/OutputMapping/MIDIDeviceChooser.h"
#include "Views/OutputMapping/OSCSettingsView.h"
#include "Views/OutputMapping/PanelSectionParts.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace tessaroy::views {

namespace {

// Pixels per slider position: the range 1 to 10 stands for thresholds of 5 to 50.
constexpr int thresholdStep = 5;

} // namespace

PanelAdvanced::PanelAdvanced(output::OutputMappingManager& mappingManager, ControlSurfaces surfaces, QWidget* parent)
    : QWidget(parent)
    , mappingManager_(mappingManager)
    , surfaces_(surfaces)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(panelSectionTitle(tr("Advanced")));
    auto* snapRow = new QHBoxLayout;
    snap_ = new QCheckBox(tr("Snap to Edges"));
    snap_->setObjectName(QStringLiteral("panelSnapToEdges"));
    snap_->setAccessibleName(snap_->text());
    connect(snap_, &QCheckBox::toggled, this, [this](bool on) { mappingManager_.snapToEdges = on; });
    snapRow->addWidget(snap_);
    snapRow->addStretch();
    threshold_ = panelCaption(QStringLiteral("panelSnapThresholdText"));
    snapRow->addWidget(threshold_);
    column->addLayout(snapRow);
    slider_ = new QSlider(Qt::Horizontal);
    slider_->setObjectName(QStringLiteral("panelSnapThreshold"));
    slider_->setAccessibleName(tr("Snap Threshold"));
    slider_->setToolTip(tr("Snap Threshold"));
    slider_->setRange(1, 10);
    // Position 4 stores a threshold of 20.
    connect(slider_, &QSlider::valueChanged, this,
        [this](int position) { mappingManager_.snapThreshold = double(position * thresholdStep); });
    column->addWidget(slider_);

    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    auto* control = new QVBoxLayout;
    control->setSpacing(4);
    auto* heading = panelCaption(QString());
    setPanelText(heading, tr("External Control"));
    control->addWidget(heading);
    auto* switches = new QHBoxLayout;
    switches->setSpacing(16);
    osc_ = new ControlSurfaceSwitch(tr("OSC"), surfaces_.osc);
    midi_ = new ControlSurfaceSwitch(tr("MIDI"), surfaces_.midi);
    learn_ = new QCheckBox(tr("Learn"));
    learn_->setObjectName(QStringLiteral("panelLearnMode"));
    learn_->setAccessibleName(learn_->text());
    // Toggled, not clicked: an assistive tool's toggle action flips the box without a click.
    connect(learn_, &QCheckBox::toggled, this, [this](bool on) {
        // The state is read back at once, so the box shows what the surfaces report and not merely
        // what was clicked.
        surfaces_.setLearnMode(on);
        refresh();
    });
    switches->addWidget(osc_);
    switches->addWidget(midi_);
    switches->addWidget(learn_);
    switches->addStretch();
    control->addLayout(switches);
    addControllerSettings(control);
    column->addLayout(control);
    description_ = panelCaption(QStringLiteral("panelMappingDescription"));
    description_->setContentsMargins(0, 4, 0, 0);
    column->addWidget(description_);

    // The handlers only request a refresh and pass no detail of what changed, because refresh
    // reads every value again.
    subscriptions_ += mappingManager_.objectWillChange.connect(this, [this] { refreshSoon_.request(); });
    // Either surface may be null where the session does not run it.
    for (ControlSurface* surface : {surfaces_.osc, surfaces_.midi})
        if (surface)
            subscriptions_ += surface->objectWillChange.connect(this, [this] { refreshSoon_.request(); });
    // Run directly, so the section shows true values from the start. It uses nearly every widget
    // made above and must stay after them.
    refresh();
}

void PanelAdvanced::addControllerSettings(QVBoxLayout* control)
{
    // Without controllers the button and the chooser are never made, and their accessors return
    // null.
    if (!surfaces_.controllers)
        return;
    auto* row = new QHBoxLayout;
    oscSettings_ = panelButton(tr("OSC Settings…"), QStringLiteral("panelOscSettings"));
    connect(oscSettings_, &QPushButton::clicked, this, [this] {
        auto* sheet = new OSCSettingsView(*surfaces_.controllers, this);
        sheet->open();
    });
    row->addWidget(oscSettings_, 0, Qt::AlignTop);
    midiDevices_ = new MIDIDeviceChooser(*surfaces_.controllers);
    row->addWidget(midiDevices_, 1);
    control->addLayout(row);
}

void PanelAdvanced::refresh()
{
    const bool snapping = mappingManager_.snapToEdges;
    {
        // Without the blocker setChecked would emit toggled and write the value back to the
        // manager. The braces end the blocking right after the change.
        const QSignalBlocker quiet(snap_);
        snap_->setChecked(snapping);
    }
    const double threshold = mappingManager_.snapThreshold;
    // The fraction is cut off, so 12.7 reads ±12px; an infinite or NaN threshold reads as 0.
    setPanelText(threshold_, QStringLiteral("±%1px").arg(std::isfinite(threshold) ? qint64(threshold) : 0));
    threshold_->setVisible(snapping);
    slider_->setVisible(snapping);
    if (std::isfinite(threshold)) {
        const QSignalBlocker quiet(slider_);
        // Rounds to the nearest position: 12 / 5 is 2.4, which gives position 2. With signals
        // blocked the manager keeps 12 and is not pulled to the 10 that position stands for.
        // Results beyond the range are clamped by the slider, so 80 rests at position 10; a
        // threshold that is not finite leaves it where it was.
        slider_->setValue(int(std::lround(threshold / thresholdStep)));
    }
    osc_->showState();
    midi_->showState();
    learn_->setVisible(surfaces_.offersLearnMode());
    // Holds to the end of the function. An unblocked change would call setLearnMode and enter
    // refresh again from within itself.
    const QSignalBlocker quiet(learn_);
    learn_->setChecked(surfaces_.isLearning());
    setPanelText(description_, mappingManager_.mappingDescription());
}

} // namespace tessaroy::views
