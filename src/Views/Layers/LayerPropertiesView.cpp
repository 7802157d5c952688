/*
 * Builds the controls for one layer and writes their changes back through a layer editor held by
 * value. The constructor chooses the groups from the layer's source, so pointers to groups that
 * were not built stay null and are tested before use. `showLayer` carries data the other way, from
 * a layer value into the controls, and `showMeter` refreshes just the level display. Moving looks
 * up the layer's present position in the stack and asks the layer manager for the change.
 */
#include "Views/Layers/LayerPropertiesView.h"

#include "Views/Controls/FloatSlider.h"
#include "Views/Controls/IconButton.h"
#include "Views/Controls/SectionHeading.h"
#include "Views/Hub/HubLabel.h"
#include "Views/Layers/AudioMeterView.h"
#include "Views/Layers/LayerChromaKeyControls.h"
#include "Views/Layers/LayerRow.h"
#include "Views/Layers/LayerTitleControls.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tessaroy::views {

using production::CompositedLayer;

namespace {

QCheckBox* audioSwitch(const QString& text, const char* objectName)
{
    auto* box = new QCheckBox(text);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setFont(platform::font(platform::FontRole::caption2));
    return box;
}

} // namespace

LayerPropertiesView::LayerPropertiesView(const LayerEditor& editor, const CompositedLayer& layer,
    platform::ScreenColorSampler& colorSampler, QWidget* parent)
    : QWidget(parent)
    , editor_(editor)
    , moveUp_(IconButton::make("chevron.up", tr("Move Up"), "layerMoveUp"))
    , moveDown_(IconButton::make("chevron.down", tr("Move Down"), "layerMoveDown"))
{
    setObjectName(QStringLiteral("layerInspector"));
    // The editor gets its layer before the controls are built, as the title and chroma key
    // controls are constructed with it.
    editor_.setLayer(layer);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* header = new QHBoxLayout;
    header->addWidget(
        HubLabel::make(tr("Layer Controls"), platform::FontRole::caption, HubLabel::Colour::secondary));
    header->addStretch();
    connect(moveUp_, &QToolButton::clicked, this, [this] { moveBy(-1); });
    connect(moveDown_, &QToolButton::clicked, this, [this] { moveBy(1); });
    header->addWidget(moveUp_);
    header->addWidget(moveDown_);
    QToolButton* remove = IconButton::make("trash", tr("Remove"), "layerRemove");
    connect(remove, &QToolButton::clicked, this, [this] { editor_.remove(); });
    header->addWidget(remove);
    column->addLayout(header);

    auto* body = new QVBoxLayout;
    body->setSpacing(6);
    x_ = placementRow(
        QStringLiteral("X"), 12, 0, 1, [](CompositedLayer& l, double v) { l.centerNorm.x = v; });
    y_ = placementRow(
        QStringLiteral("Y"), 12, 0, 1, [](CompositedLayer& l, double v) { l.centerNorm.y = v; });
    // Sizes stop at 0.05 rather than 0, so these sliders cannot shrink a layer to nothing, while
    // centre and opacity use the full 0 to 1.
    width_ = placementRow(
        QStringLiteral("W"), 12, 0.05, 1, [](CompositedLayer& l, double v) { l.sizeNorm.width = v; });
    height_ = placementRow(
        QStringLiteral("H"), 12, 0.05, 1, [](CompositedLayer& l, double v) { l.sizeNorm.height = v; });
    opacity_
        = placementRow(tr("Opacity"), 50, 0, 1, [](CompositedLayer& l, double v) { l.opacity = float(v); });
    for (FloatSlider* row : {x_, y_, width_, height_, opacity_})
        body->addWidget(row);
    if (LayerRow::isVideoFile(layer))
        buildAudio(body);
    // A title gets the title controls and any other source the chroma key, so exactly one of
    // `title_` and `chromaKey_` is set.
    if (layer.source.titleOverlay()) {
        title_ = new LayerTitleControls(editor_, layer);
        body->addWidget(title_);
    } else {
        chromaKey_ = new LayerChromaKeyControls(editor_, layer, colorSampler);
        body->addWidget(chromaKey_);
    }
    // Joining the body to the column, which is installed on this widget, makes the inspector the
    // parent of the controls added to the body.
    column->addLayout(body);
    // This has to follow the building: `showLayer` uses the five placement sliders without a null
    // test.
    showLayer(layer);
}

// `store` is a plain function pointer, so only lambdas without captures fit. The range limits both
// the slider and the stored value: a width reported as 0.01 is written as 0.05.
FloatSlider* LayerPropertiesView::placementRow(const QString& title, int labelWidth, double minimum,
    double maximum, void (*store)(CompositedLayer&, double))
{
    auto* slider = new FloatSlider(minimum, maximum);
    slider->setObjectName(QStringLiteral("layerSlider") + title);
    slider->setLabel(title, labelWidth);
    connect(slider, &FloatSlider::valueChanged, this, [this, store, minimum, maximum](double value) {
        editor_.edit([&](CompositedLayer& edited) { store(edited, std::clamp(value, minimum, maximum)); });
    });
    return slider;
}

// Sets the four audio controls and the meter together, which lets `showLayer` test `mute_` on
// behalf of all four and `showMeter` test `meter_` alone.
void LayerPropertiesView::buildAudio(QVBoxLayout* body)
{
    body->addWidget(new SectionHeading(tr("Audio")));
    auto* controls = new QVBoxLayout;
    controls->setSpacing(4);
    mute_ = audioSwitch(tr("Mute"), "layerMute");
    connect(mute_, &QCheckBox::toggled, this,
        [this](bool on) { editor_.edit([&](CompositedLayer& edited) { edited.audioMuted = on; }); });
    controls->addWidget(mute_);
    solo_ = audioSwitch(tr("Solo"), "layerSolo");
    connect(solo_, &QCheckBox::toggled, this,
        [this](bool on) { editor_.edit([&](CompositedLayer& edited) { edited.audioSolo = on; }); });
    controls->addWidget(solo_);

    gain_ = new FloatSlider(0, 2);
    gain_->setObjectName(QStringLiteral("layerGain"));
    gain_->setReadout("%.2fx", 40);
    connect(gain_, &FloatSlider::valueChanged, this, [this](double value) {
        editor_.edit([&](CompositedLayer& edited) { edited.audioGain = float(std::clamp(value, 0.0, 2.0)); });
    });
    pan_ = new FloatSlider(-1, 1);
    pan_->setObjectName(QStringLiteral("layerPan"));
    pan_->setReadout("%.2f", 40);
    connect(pan_, &FloatSlider::valueChanged, this, [this](double value) {
        editor_.edit([&](CompositedLayer& edited) { edited.audioPan = float(std::clamp(value, -1.0, 1.0)); });
    });
    for (auto [title, slider] : {std::pair {tr("Gain"), gain_}, std::pair {tr("Pan"), pan_}}) {
        auto* block = new QVBoxLayout;
        block->setSpacing(2);
        block->addWidget(HubLabel::make(title, platform::FontRole::caption2, HubLabel::Colour::secondary));
        block->addWidget(slider);
        controls->addLayout(block);
    }
    body->addLayout(controls);
    meter_ = new AudioMeterView;
    meter_->setFixedHeight(10);
    body->addWidget(meter_);
}

void LayerPropertiesView::showLayer(const CompositedLayer& layer)
{
    editor_.setLayer(layer);
    x_->setValue(layer.centerNorm.x);
    y_->setValue(layer.centerNorm.y);
    width_->setValue(layer.sizeNorm.width);
    height_->setValue(layer.sizeNorm.height);
    opacity_->setValue(layer.opacity);
    const auto& layers = editor_.stack();
    // The first layer cannot go up nor the last one down, and an empty stack disables both
    // buttons. A layer missing from a filled stack leaves them enabled, but `moveBy` then finds
    // nothing and returns.
    moveUp_->setEnabled(!layers.empty() && layers.front().id != layer.id);
    moveDown_->setEnabled(!layers.empty() && layers.back().id != layer.id);
    if (mute_) {
        // setChecked emits toggled when the state changes; unblocked, showing a layer would write
        // it back through the editor as if the user had clicked.
        const QSignalBlocker blockMute(mute_);
        const QSignalBlocker blockSolo(solo_);
        mute_->setChecked(layer.audioMuted);
        solo_->setChecked(layer.audioSolo);
        gain_->setValue(layer.audioGain);
        pan_->setValue(layer.audioPan);
    }
    showMeter();
    if (title_)
        title_->showLayer(layer);
    if (chromaKey_)
        chromaKey_->showLayer(layer);
}

void LayerPropertiesView::showMeter()
{
    // `showLayer` calls this for every kind of layer, but only video files have a meter.
    if (!meter_)
        return;
    const auto reading = editor_.meterReading();
    meter_->setLevels(reading.rms, reading.peak);
}

// Only the sign of `rows` counts: a negative value is one step up, anything else one step down.
void LayerPropertiesView::moveBy(int rows)
{
    const auto& layers = editor_.stack();
    const auto found = std::find_if(layers.begin(), layers.end(),
        [&](const CompositedLayer& each) { return each.id == editor_.layer().id; });
    if (found == layers.end())
        return;
    const int position = int(found - layers.begin());
    // Destinations count before the move: one row down lands after the row below.
    const int destination = rows < 0 ? position - 1 : position + 2;
    // In a stack of three, the layer at 1 goes to 0 when moved up and to 3, past the last one,
    // when moved down. Moving the layer at 0 up gives -1 and the one at 2 down gives 4, so both
    // are refused.
    if (destination < 0 || destination > int(layers.size()))
        return;
    (void)editor_.layerManager().moveLayer({position}, destination, editor_.isPreview());
}

} // namespace tessaroy::views
