/*
 * Builds the widgets of one layer row and carries values both ways. A toggled switch or a moved
 * pan slider runs a lambda that has editor_ change one field of its layer; a new layer value comes
 * in through showLayer, which hands it to editor_ and then fills the widgets. The constructor also
 * ends in showLayer, so the first fill and later ones take the same path. Whether the audio
 * controls exist is settled once, from the layer the row is built with, and from then on a null
 * mute_ or meter_ tells the other methods there are none.
 */
#include "Views/Layers/LayerRow.h"

#include "Platform/Ui/SymbolIcon.h"
#include "Views/Controls/ElidedLabel.h"
#include "Views/Controls/FloatSlider.h"
#include "Views/Hub/HubLabel.h"
#include "Views/Layers/AudioMeterView.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace tessaroy::views {

using production::CompositedLayer;

namespace {

// The box is returned without a parent; adding it to the row's layout hands it to the row, which
// then deletes it.
QCheckBox* audioSwitch(const QString& text, const QString& toolTip, const char* objectName)
{
    auto* box = new QCheckBox(text);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setToolTip(toolTip);
    box->setFont(platform::font(platform::FontRole::caption2));
    return box;
}

} // namespace

LayerRow::LayerRow(const LayerEditor& editor, const CompositedLayer& layer, QWidget* parent)
    : QWidget(parent)
    , editor_(editor)
    , enabled_(new QCheckBox)
    , name_(new ElidedLabel(Qt::ElideMiddle))
    , kind_(HubLabel::make({}, platform::FontRole::caption2, HubLabel::Colour::secondary))
    , stackingNumber_(HubLabel::make({}, platform::FontRole::caption2, HubLabel::Colour::secondary))
{
    setObjectName(QStringLiteral("layerRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(8);
    enabled_->setObjectName(QStringLiteral("layerEnabled"));
    enabled_->setAccessibleName(tr("Enabled"));
    row->addWidget(enabled_);
    // toggled also fires when code changes the box, not just on a click, so showLayer has to block
    // it. The inner lambda holds `on` by reference and must therefore run before edit returns.
    connect(enabled_, &QCheckBox::toggled, this,
        [this](bool on) { editor_.edit([&](CompositedLayer& edited) { edited.isEnabled = on; }); });

    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    name_->setObjectName(QStringLiteral("layerName"));
    name_->setFont(platform::font(platform::FontRole::caption));
    names->addWidget(name_);
    kind_->setObjectName(QStringLiteral("layerKind"));
    names->addWidget(kind_);
    row->addLayout(names, 1);

    // mute_, solo_, pan_ and meter_ are made together or not at all, so a test of one answers for
    // the others. showLayer neither adds nor removes them.
    if (isVideoFile(layer)) {
        mute_ = audioSwitch(QStringLiteral("M"), tr("Mute"), "layerRowMute");
        connect(mute_, &QCheckBox::toggled, this,
            [this](bool on) { editor_.edit([&](CompositedLayer& edited) { edited.audioMuted = on; }); });
        row->addWidget(mute_);
        solo_
            = audioSwitch(QStringLiteral("S"), tr("Solo (limits PiP mix to soloed layers)"), "layerRowSolo");
        connect(solo_, &QCheckBox::toggled, this,
            [this](bool on) { editor_.edit([&](CompositedLayer& edited) { edited.audioSolo = on; }); });
        row->addWidget(solo_);

        auto* panBox = new QWidget;
        panBox->setToolTip(tr("Pan"));
        auto* panRow = new QHBoxLayout(panBox);
        panRow->setContentsMargins(0, 0, 0, 0);
        panRow->setSpacing(4);
        auto* panSymbol = new QLabel;
        panSymbol->setObjectName(QStringLiteral("layerRowPanSymbol"));
        panSymbol->setPixmap(platform::SymbolIcon::tinted("arrow.left.and.right", QSize(10, 10),
            kind_->palette().color(QPalette::PlaceholderText), devicePixelRatioF()));
        panRow->addWidget(panSymbol);
        pan_ = new FloatSlider(-1, 1);
        pan_->setObjectName(QStringLiteral("layerRowPan"));
        pan_->setFixedWidth(80);
        connect(pan_, &FloatSlider::valueChanged, this, [this](double value) {
            // The stored pan stays within -1 to 1: a reported 1.2 is written as 1.0.
            editor_.edit(
                [&](CompositedLayer& edited) { edited.audioPan = float(std::clamp(value, -1.0, 1.0)); });
        });
        panRow->addWidget(pan_);
        row->addWidget(panBox);

        meter_ = new AudioMeterView;
        meter_->setFixedSize(80, 8);
        row->addWidget(meter_);
    }
    stackingNumber_->setObjectName(QStringLiteral("layerStackingNumber"));
    row->addWidget(stackingNumber_);
    showLayer(layer);
}

void LayerRow::showLayer(const CompositedLayer& layer)
{
    // The editor gets the new value before any widget changes, so layer() and the next edit work
    // from this layer and not from the one shown before.
    editor_.setLayer(layer);
    // Without the blocker, setChecked with a differing value would emit toggled and write the
    // layer back as if the operator had clicked.
    const QSignalBlocker blockEnabled(enabled_);
    enabled_->setChecked(layer.isEnabled);
    name_->setFullText(layer.name);
    kind_->setText(sourceLabel(layer));
    stackingNumber_->setText(QStringLiteral("#%1").arg(layer.zIndex));
    // Testing mute_ is enough to use solo_ and pan_ as well.
    if (mute_) {
        const QSignalBlocker blockMute(mute_);
        const QSignalBlocker blockSolo(solo_);
        mute_->setChecked(layer.audioMuted);
        solo_->setChecked(layer.audioSolo);
        pan_->setValue(layer.audioPan);
    }
    showMeter();
}

void LayerRow::showMeter()
{
    if (!meter_)
        return;
    const auto reading = editor_.meterReading();
    meter_->setLevels(reading.rms, reading.peak);
}

QString LayerRow::sourceLabel(const CompositedLayer& layer)
{
    // The tests run from camera to file, and whatever is neither counts as a title. A file that is
    // not an image reads "Video".
    if (layer.source.cameraFeedID())
        return tr("Camera");
    if (const auto* file = layer.source.mediaFile())
        return file->fileType == media::MediaFileType::image ? tr("Image") : tr("Video");
    return tr("Title");
}

// Narrower than the "Video" label: an audio file carries that label but gives false here, so its
// row has no mute, solo, pan or meter. A source without a media file gives false too.
bool LayerRow::isVideoFile(const CompositedLayer& layer)
{
    const auto* file = layer.source.mediaFile();
    return file && file->fileType == media::MediaFileType::video;
}

} // namespace tessaroy::views
