/*
 * Builds a push button from its own labels and restyles it from two inputs, an effect count and a
 * selected flag. The constructor lays out dot, name and badge and ends with showCount, where the
 * badge text, the colours and the remembered state change together. A press alone does not alter
 * the look: that waits for the owner to call showCount with the new flag.
 */
#include "Views/Effects/OutputSelectorButton.h"

#include "Views/Hub/HubLabel.h"
#include "Views/Style/TahoeDesign.h"

#include <QHBoxLayout>
#include <QLabel>

namespace tessaroy::views {

OutputSelectorButton::OutputSelectorButton(EffectOutputType output, QWidget* parent)
    : QPushButton(parent)
    , output_(output)
    , name_(HubLabel::make(
          effectOutputName(output), platform::FontRole::caption, HubLabel::Colour::primary, QFont::DemiBold))
    , count_(HubLabel::make({}, platform::FontRole::caption2, HubLabel::Colour::primary, QFont::Bold))
{
    // Has to come before the first showCount, which puts objectName() into the style sheet's
    // selector.
    setObjectName(QStringLiteral("outputSelector") + effectOutputName(output));
    setAccessibleName(effectOutputName(output));
    setFlat(true);
    // The 7 px margins above and below the 18 px badge give 7 + 18 + 7 = 32. QPushButton takes its
    // size hint from its own text and icon, not from a layout placed inside it.
    setMinimumHeight(32);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 7, 8, 7);
    row->setSpacing(6);
    auto* dot = new QLabel;
    dot->setFixedSize(7, 7);
    dot->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 3px; }")
                           .arg(effectOutputColor(output).name()));
    row->addStretch();
    row->addWidget(dot);
    row->addWidget(name_);
    count_->setObjectName(QStringLiteral("effectCount"));
    count_->setMinimumSize(18, 18);
    count_->setAlignment(Qt::AlignCenter);
    row->addWidget(count_);
    row->addStretch();
    showCount(0, false);
}

void OutputSelectorButton::showCount(qsizetype effectCount, bool isSelected)
{
    // The panel asks on every change of the switcher, many a second during playback; a style sheet
    // set again restyles the button and its labels.
    if (shown_ && effectCount == shownCount_ && isSelected == isSelected_)
        return;
    // The constructor's showCount(0, false) matches the fields' defaults, so without shown_ it
    // would return early and leave the badge blank and the button unstyled.
    shown_ = true;
    shownCount_ = effectCount;
    isSelected_ = isSelected;
    const QColor color = effectOutputColor(output_);
    count_->setText(QString::number(effectCount));
    // The bus colour itself is too light for text on its own tint: the palette's text reads there.
    count_->setStyleSheet(
        QStringLiteral("QLabel { color: %1; background: %2; border-radius: 9px; padding: 0 4px; }")
            .arg(isSelected ? TahoeDesign::textOn(color).name() : QStringLiteral("palette(window-text)"),
                TahoeDesign::withOpacity(color, isSelected ? 1.0 : 0.16).name(QColor::HexArgb)));
    name_->setForegroundRole(isSelected ? QPalette::WindowText : QPalette::PlaceholderText);
    // The # selector keeps fill and border on the button; a rule without one would also reach the
    // child labels. HexArgb carries the alpha, which a plain name() drops.
    setStyleSheet(QStringLiteral("#%3 { background: %1; border: 1px solid %2; border-radius: 6px; }")
                      .arg(TahoeDesign::withOpacity(
                               isSelected ? color : TahoeDesign::SystemColors::gray, isSelected ? 0.18 : 0.08)
                               .name(QColor::HexArgb),
                          TahoeDesign::withOpacity(
                              isSelected ? color : TahoeDesign::SystemColors::gray, isSelected ? 0.75 : 0.2)
                              .name(QColor::HexArgb),
                          objectName()));
}

QString OutputSelectorButton::countText() const
{
    return count_->text();
}

} // namespace tessaroy::views
