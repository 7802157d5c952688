/*
 * Maps three stored numbers onto whole-step sliders and back. The constructor builds the same
 * block of caption, readout, slider and end labels for each from a table; a moved slider turns its
 * position into a value and hands it to the manager. A change in the manager requests refresh(),
 * which sets the sliders with their signals blocked and writes the readouts from the stored
 * values, so showing a value never alters it.
 */
#include "Views/OutputMapping/PanelScaleRotation.h"

#include "Platform/Ui/FontRole.h"
#include "Views/OutputMapping/PanelSectionParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace tessaroy::views {

namespace {

// A slider works in whole steps: its position n stands for minimum + n × step.
struct SliderScale {
    double minimum;
    double maximum;
    double step;

    // Rounded, not cut off, because the division may land just under a whole number: (3.0 - 0.1) /
    // 0.05 stands for 58 steps, and truncating could lose the last one.
    int steps() const { return int(std::lround((maximum - minimum) / step)); }
    int position(double value) const
    {
        // NaN and infinity have no nearest step, so they go to position 0. Other values take the
        // nearest step within the range: for scale, 1.0 gives 18, while 5.0 gives 98 and is held
        // at 58.
        return std::isfinite(value) ? std::clamp(int(std::lround((value - minimum) / step)), 0, steps()) : 0;
    }
    // The way back from position(): 18 on the scale slider gives 0.1 + 18 × 0.05 = 1.0.
    double value(int position) const { return minimum + position * step; }
};

constexpr SliderScale scaleSteps {0.1, 3.0, 0.05};
constexpr SliderScale rotationSteps {-180, 180, 1};
constexpr SliderScale opacitySteps {0, 1, 0.01};

} // namespace

PanelScaleRotation::PanelScaleRotation(output::OutputMappingManager& mappingManager, QWidget* parent)
    : QWidget(parent)
    , mappingManager_(mappingManager)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(panelSectionTitle(tr("Scale & Rotation")));
    struct Group {
        QString caption;
        QString sliderLabel;
        QString minimumLabel;
        QString maximumLabel;
        SliderScale steps;
        std::function<void(double)> apply;
    };
    output::OutputMappingManager* manager = &mappingManager;
    // The order scale, rotation, opacity is shared with sliders_, values_, the arrays in refresh()
    // and the accessors in the header; a change here has to be made in all of them.
    const Group groups[] = {
        {tr("Scale:"), tr("Scale"), QStringLiteral("0.1x"), QStringLiteral("3.0x"), scaleSteps,
            [manager](double value) { manager->setScale(value); }},
        {tr("Rotation:"), tr("Rotation"), QStringLiteral("-180°"), QStringLiteral("180°"), rotationSteps,
            [manager](double value) { manager->setRotation(float(value)); }},
        {tr("Opacity:"), tr("Opacity"), QStringLiteral("0%"), QStringLiteral("100%"), opacitySteps,
            [manager](double value) { manager->setOpacity(float(value)); }},
    };
    for (int index = 0; index < 3; ++index) {
        const Group& group = groups[index];
        auto* block = new QVBoxLayout;
        block->setSpacing(6);
        auto* readout = new QHBoxLayout;
        readout->addWidget(new QLabel(group.caption));
        readout->addStretch();
        values_[index] = panelCaption(QStringLiteral("panelValue") + group.sliderLabel);
        readout->addWidget(values_[index]);
        block->addLayout(readout);
        auto* sliderRow = new QHBoxLayout;
        auto* minimum = panelCaption(QStringLiteral("panelMinimum") + group.sliderLabel);
        minimum->setFont(platform::font(platform::FontRole::caption2));
        setPanelText(minimum, group.minimumLabel);
        sliderRow->addWidget(minimum);
        auto* slider = new QSlider(Qt::Horizontal);
        slider->setObjectName(QStringLiteral("panelSlider") + group.sliderLabel);
        slider->setAccessibleName(group.sliderLabel);
        slider->setRange(0, group.steps.steps());
        // apply and steps are captured by copy because the groups array ends with the constructor.
        connect(slider, &QSlider::valueChanged, this,
            [apply = group.apply, steps = group.steps](int position) { apply(steps.value(position)); });
        sliders_[index] = slider;
        sliderRow->addWidget(slider, 1);
        auto* maximum = panelCaption(QStringLiteral("panelMaximum") + group.sliderLabel);
        maximum->setFont(platform::font(platform::FontRole::caption2));
        setPanelText(maximum, group.maximumLabel);
        sliderRow->addWidget(maximum);
        block->addLayout(sliderRow);
        column->addLayout(block);
    }
    subscriptions_ += mappingManager_.objectWillChange.connect(this, [this] { refreshSoon_.request(); });
    refresh();
}

void PanelScaleRotation::refresh()
{
    const output::OutputMapping& mapping = mappingManager_.currentMapping;
    const SliderScale steps[] = {scaleSteps, rotationSteps, opacitySteps};
    const double stored[] = {mapping.scale, double(mapping.rotation), double(mapping.opacity)};
    for (int index = 0; index < 3; ++index) {
        // Without the blocker, setValue() would send the rounded step back to the manager: a
        // stored scale of 1.03 sits at position 19, which stands for 1.05, and merely showing it
        // would change the mapping.
        const QSignalBlocker quiet(sliders_[index]);
        sliders_[index]->setValue(steps[index].position(stored[index]));
    }
    // The readouts take the stored numbers and not the slider steps, so that same scale reads
    // 1.03x.
    setPanelText(values_[0], QString::asprintf("%.2fx", mapping.scale));
    setPanelText(values_[1], QString::asprintf("%.1f", double(mapping.rotation)) + QStringLiteral("°"));
    setPanelText(values_[2], QString::asprintf("%.2f", double(mapping.opacity)));
}

} // namespace tessaroy::views
