/*
 * Shows the fields of a title in a column of controls and writes the operator's changes back. Each
 * control's signal goes to editTitle with a small function that sets a single field, and editTitle
 * applies it to the title inside the editor's layer. In the other direction showLayer stores the
 * layer in the editor and fills the controls, taking care not to disturb typing or to set off a
 * write. The constructor finishes with showLayer, when the alignment buttons it looks up have been
 * added.
 */
#include "Views/Layers/LayerTitleControls.h"

#include "Views/Controls/ColorButton.h"
#include "Views/Controls/FloatSlider.h"
#include "Views/Controls/SectionHeading.h"
#include "Views/Hub/HubLabel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tessaroy::views {

using production::CompositedLayer;
using production::TitleOverlay;

namespace {

// Gives the row captions one shared look: small type in the secondary colour.
QLabel* titleCaption(const QString& text)
{
    return HubLabel::make(text, platform::FontRole::caption2, HubLabel::Colour::secondary);
}

} // namespace

LayerTitleControls::LayerTitleControls(
    const LayerEditor& editor, const CompositedLayer& layer, QWidget* parent)
    : QWidget(parent)
    , editor_(editor)
    , text_(new QLineEdit)
    , fontSize_(new FloatSlider(8, 200))
    , color_(new ColorButton(true))
    , alignment_(new QButtonGroup(this))
    , autoFit_(new QCheckBox(tr("Auto-fit to text")))
{
    setObjectName(QStringLiteral("titleControls"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new SectionHeading(tr("Title")));

    text_->setObjectName(QStringLiteral("titleText"));
    text_->setPlaceholderText(tr("Text"));
    text_->setAccessibleName(tr("Text"));
    text_->setFont(platform::font(platform::FontRole::caption2));
    // textEdited fires for the operator's typing but not for setText, so filling the field from a
    // layer writes nothing back.
    connect(text_, &QLineEdit::textEdited, this,
        [this](const QString& text) { editTitle([&](TitleOverlay& title) { title.text = text; }); });
    column->addWidget(text_);

    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(titleCaption(tr("Font Size")));
    fontSize_->setObjectName(QStringLiteral("titleFontSize"));
    fontSize_->slider()->setAccessibleName(tr("Font Size"));
    // The size as a whole number, truncated toward zero.
    fontSize_->setReadout([](double size) { return QString::number(std::trunc(size), 'f', 0); }, 36);
    connect(fontSize_, &FloatSlider::valueChanged, this, [this](double size) {
        // The size is held to the slider's own range: a reported 250 would be stored as 200.
        editTitle([&](TitleOverlay& title) { title.fontSize = std::clamp(size, 8.0, 200.0); });
    });
    sizeRow->addWidget(fontSize_, 1);
    column->addLayout(sizeRow);

    auto* colorRow = new QHBoxLayout;
    colorRow->addWidget(titleCaption(tr("Color")));
    color_->setObjectName(QStringLiteral("titleColor"));
    color_->setFixedWidth(120);
    connect(color_, &ColorButton::colorChosen, this, [this](const QColor& chosen) {
        editTitle([&](TitleOverlay& title) {
            // The components are fractions from 0 to 1, opacity included, the same form showLayer
            // reads back.
            title.color = {chosen.redF(), chosen.greenF(), chosen.blueF(), chosen.alphaF()};
        });
    });
    colorRow->addWidget(color_);
    colorRow->addStretch();
    column->addLayout(colorRow);

    auto* alignmentRow = new QHBoxLayout;
    alignmentRow->addWidget(titleCaption(tr("Alignment")));
    const std::pair<QString, TitleOverlay::Alignment> segments[]
        = {{tr("Left"), TitleOverlay::Alignment::leading}, {tr("Center"), TitleOverlay::Alignment::center},
            {tr("Right"), TitleOverlay::Alignment::trailing}};
    for (const auto& [label, alignment] : segments) {
        auto* segment = new QToolButton;
        segment->setText(label);
        segment->setCheckable(true);
        segment->setObjectName(QStringLiteral("titleAlignment") + label);
        // The enum value serves as the button's id. The click handler casts the id back to an
        // alignment, and showLayer finds the button by the same number, so an alignment added to
        // the enum needs a button here as well.
        alignment_->addButton(segment, int(alignment));
        alignmentRow->addWidget(segment);
    }
    alignmentRow->addStretch();
    connect(alignment_, &QButtonGroup::idClicked, this, [this](int id) {
        editTitle([&](TitleOverlay& title) { title.alignment = TitleOverlay::Alignment(id); });
    });
    column->addLayout(alignmentRow);

    autoFit_->setObjectName(QStringLiteral("titleAutoFit"));
    autoFit_->setFont(platform::font(platform::FontRole::caption2));
    // Unlike textEdited, toggled also fires on setChecked; showLayer blocks it for that reason.
    connect(autoFit_, &QCheckBox::toggled, this,
        [this](bool on) { editTitle([&](TitleOverlay& title) { title.autoFit = on; }); });
    column->addWidget(autoFit_);
    showLayer(layer);
}

void LayerTitleControls::showLayer(const CompositedLayer& layer)
{
    // The editor takes the layer even if it is no title, so editTitle judges by the current source
    // and not by an earlier one.
    editor_.setLayer(layer);
    const TitleOverlay* title = layer.source.titleOverlay();
    // The controls keep their last values for a layer that is no title, and editTitle refuses to
    // write from them.
    if (!title)
        return;
    // Each keystroke comes back as a changed layer. Setting the same text again would send the
    // cursor to the end, so typing in the middle of a word would jump after one letter.
    if (text_->text() != title->text)
        text_->setText(title->text);
    fontSize_->setValue(title->fontSize);
    color_->setColor(QColor::fromRgbF(
        float(title->color.r), float(title->color.g), float(title->color.b), float(title->color.a)));
    const QSignalBlocker blockAlignment(alignment_);
    // The button is looked up by alignment and used without a null check, so every alignment a
    // title can hold must have a button in the group.
    alignment_->button(int(title->alignment))->setChecked(true);
    // Showing a stored flag must not count as the operator changing it.
    const QSignalBlocker blockAutoFit(autoFit_);
    autoFit_->setChecked(title->autoFit);
}

// Common way out for all the controls. `change` gets the title inside the layer being edited, so
// the fields it leaves alone keep their values.
void LayerTitleControls::editTitle(const std::function<void(TitleOverlay&)>& change) const
{
    // This test is what lets the lambda below dereference the title without checking it.
    if (!editor_.layer().source.titleOverlay())
        return;
    editor_.edit([&](CompositedLayer& edited) { change(*edited.source.titleOverlay()); });
}

} // namespace tessaroy::views
