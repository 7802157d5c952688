/*
 * Connects each control to one edit of the layer's chromaKey and, in the other direction, sets the
 * controls from a layer in showLayer. User changes pass through editKey to the LayerEditor, which
 * sends a changed copy of the layer to the stack manager. That edit leaves the editor's own copy
 * as it was. After a change, showLayer must therefore be called with the updated layer before the
 * next edit, or that edit would write the previous value back.
 */
#include "Views/Layers/LayerChromaKeyControls.h"

#include "Platform/Log/Console.h"
#include "Views/Controls/ColorButton.h"
#include "Views/Controls/EyedropperButton.h"
#include "Views/Controls/FloatSlider.h"
#include "Views/Controls/SectionHeading.h"
#include "Views/Hub/HubLabel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <fmt/format.h>

#include <algorithm>

namespace tessaroy::views {

using production::CompositedLayer;
using production::PiPChromaKeySettings;

namespace {

// Describes one slider: its title, the setting it drives and the range allowed for it.
struct SliderRow {
    const char* title;
    // A pointer to member, so a single loop can build, write and refresh every slider without a
    // branch per setting.
    float PiPChromaKeySettings::*field;
    double minimum;
    double maximum;
};

// The order here is the order on screen. Black ends at 0.5 where White begins, so these sliders
// cannot set the black clip above the white clip.
constexpr SliderRow sliderRows[] = {
    {"Strength", &PiPChromaKeySettings::strength, 0, 1},
    {"Softness", &PiPChromaKeySettings::softness, 0, 1},
    {"Balance", &PiPChromaKeySettings::balance, 0, 1},
    {"Edge", &PiPChromaKeySettings::edgeSoftness, 0, 1},
    {"Black", &PiPChromaKeySettings::blackClip, 0, 0.5},
    {"White", &PiPChromaKeySettings::whiteClip, 0.5, 1},
    {"Spill", &PiPChromaKeySettings::spillStrength, 0, 1},
    {"Desat", &PiPChromaKeySettings::spillDesat, 0, 1},
    {"Bias", &PiPChromaKeySettings::despillBias, 0, 1},
    {"Wrap", &PiPChromaKeySettings::lightWrap, 0, 1},
};

// The shortest text that reads back as the same float, always with a fraction ("1.0", "0.5").
std::string floatText(float value)
{
    std::string text = fmt::format("{}", value);
    // A plain "1" becomes "1.0", while "0.5" and exponent forms such as "1e-07" stay as they are.
    // The "n" in the search set also leaves "nan" and "inf" without a suffix.
    if (text.find_first_of(".eEn") == std::string::npos)
        text += ".0";
    return text;
}

QPushButton* presetButton(const QString& text)
{
    auto* button = new QPushButton(text);
    button->setObjectName(QStringLiteral("keyPreset") + text);
    button->setFont(platform::font(platform::FontRole::caption2));
    return button;
}

} // namespace

LayerChromaKeyControls::LayerChromaKeyControls(const LayerEditor& editor, const CompositedLayer& layer,
    platform::ScreenColorSampler& colorSampler, QWidget* parent)
    : QWidget(parent)
    , editor_(editor)
    , enabled_(new QCheckBox(tr("Enable")))
    , body_(new QWidget)
    , keyColor_(new ColorButton(false))
    , viewMatte_(new QCheckBox(tr("View Matte")))
{
    setObjectName(QStringLiteral("layerChromaKey"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new SectionHeading({}));
    auto* header = new QHBoxLayout;
    header->addWidget(
        HubLabel::make(tr("Chroma Key"), platform::FontRole::caption, HubLabel::Colour::secondary));
    header->addStretch();
    enabled_->setObjectName(QStringLiteral("layerKeyEnabled"));
    enabled_->setFont(platform::font(platform::FontRole::caption2));
    connect(enabled_, &QCheckBox::toggled, this,
        [this](bool on) { editKey([&](PiPChromaKeySettings& key) { key.enabled = on; }); });
    header->addWidget(enabled_);
    column->addLayout(header);

    auto* body = new QVBoxLayout(body_);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(6);
    auto* colorRow = new QHBoxLayout;
    colorRow->setSpacing(8);
    colorRow->addWidget(
        HubLabel::make(tr("Key Color"), platform::FontRole::caption2, HubLabel::Colour::secondary));
    keyColor_->setObjectName(QStringLiteral("layerKeyColor"));
    keyColor_->setFixedWidth(60);
    // A colour from the button goes straight to editKey, so unlike the presets and the eyedropper
    // it prints no console line.
    connect(keyColor_, &ColorButton::colorChosen, this, [this](const QColor& chosen) {
        editKey([&](PiPChromaKeySettings& key) {
            key.keyR = float(chosen.redF());
            key.keyG = float(chosen.greenF());
            key.keyB = float(chosen.blueF());
        });
    });
    colorRow->addWidget(keyColor_);
    auto* eyedropper = new EyedropperButton(colorSampler, {}, tr("Pick color from screen"));
    connect(eyedropper, &EyedropperButton::colorPicked, this, [this](const QColor& picked) {
        const QColor srgb = picked.toRgb();
        setKeyColor(
            float(srgb.redF()), float(srgb.greenF()), float(srgb.blueF()), "🎨 PiP Eyedropper picked color: R=");
    });
    colorRow->addWidget(eyedropper);
    colorRow->addStretch();
    QPushButton* green = presetButton(tr("Green"));
    connect(green, &QPushButton::clicked, this,
        [this] { setKeyColor(0, 1, 0, "🎨 PiP Chroma key preset applied: R="); });
    colorRow->addWidget(green);
    QPushButton* blue = presetButton(tr("Blue"));
    connect(blue, &QPushButton::clicked, this,
        [this] { setKeyColor(0, 0.5f, 1, "🎨 PiP Chroma key preset applied: R="); });
    colorRow->addWidget(blue);
    body->addLayout(colorRow);

    for (const SliderRow& row : sliderRows) {
        auto* slider = new FloatSlider(row.minimum, row.maximum);
        const QString title = QString::fromLatin1(row.title);
        slider->setObjectName(QStringLiteral("layerKey") + title);
        slider->setLabel(title, 48, true);
        slider->setReadout("%.2f", 44);
        // The row is captured by value, so the handler does not depend on the loop's reference.
        // The clamp holds the stored setting to the row's range whatever value the slider reports.
        connect(slider, &FloatSlider::valueChanged, this, [this, row](double value) {
            editKey([&](PiPChromaKeySettings& key) {
                key.*row.field = float(std::clamp(value, row.minimum, row.maximum));
            });
        });
        body->addWidget(slider);
        // Remembers which setting each slider shows, so that showLayer can refresh them all.
        sliders_.emplace_back(slider, row.field);
    }
    viewMatte_->setObjectName(QStringLiteral("layerKeyViewMatte"));
    viewMatte_->setFont(platform::font(platform::FontRole::caption2));
    connect(viewMatte_, &QCheckBox::toggled, this,
        [this](bool on) { editKey([&](PiPChromaKeySettings& key) { key.viewMatte = on; }); });
    body->addWidget(viewMatte_);
    column->addWidget(body_);
    // Runs last because it fills every control built above and gives the editor the layer that
    // edits start from.
    showLayer(layer);
}

void LayerChromaKeyControls::showLayer(const CompositedLayer& layer)
{
    // Comes before any control is touched, so that an edit from here on starts from this layer and
    // not the one shown before.
    editor_.setLayer(layer);
    const PiPChromaKeySettings& key = layer.chromaKey;
    // setChecked emits toggled when the state changes, and the handler would write to the stack.
    // The blocker makes showing a layer a pure display step; it lasts until the function returns.
    const QSignalBlocker blockEnabled(enabled_);
    enabled_->setChecked(key.enabled);
    // Only visibility depends on the switch: the hidden controls are still refreshed below and are
    // current when the group is turned on.
    body_->setVisible(key.enabled);
    keyColor_->setColor(QColor::fromRgbF(key.keyR, key.keyG, key.keyB));
    for (const auto& [slider, field] : sliders_)
        slider->setValue(key.*field);
    const QSignalBlocker blockMatte(viewMatte_);
    viewMatte_->setChecked(key.viewMatte);
}

void LayerChromaKeyControls::setKeyColor(float red, float green, float blue, const char* lineStart)
{
    // All three components go in one edit. Three separate edits would each start from the same old
    // copy, and the last would undo the first two.
    editKey([&](PiPChromaKeySettings& key) {
        key.keyR = red;
        key.keyG = green;
        key.keyB = blue;
    });
    // The caller's text ends in "R=", so the Blue preset prints "R=0.0, G=0.5, B=1.0" after its
    // opening words.
    platform::console(
        fmt::format("{}{}, G={}, B={}", lineStart, floatText(red), floatText(green), floatText(blue)));
}

void LayerChromaKeyControls::editKey(const std::function<void(PiPChromaKeySettings&)>& change) const
{
    // The editor calls the change before edit returns, which is why callers may capture their
    // locals by reference.
    editor_.edit([&](CompositedLayer& edited) { change(edited.chromaKey); });
}

} // namespace tessaroy::views
