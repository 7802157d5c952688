/*
 * Puts a fixed header above a parameter section that comes and goes. Header clicks and setExpanded
 * both lead to buildSection, which swaps the section; a notice from the effect leads to
 * showValues, which redraws the header and outline from the effect's current state. The section
 * pointer is itself the expanded state, so no separate flag has to be kept in step with it. The
 * switch writes straight into the shared effect.
 */
#include "Views/Effects/EffectParameterPanel.h"

#include "Platform/Ui/FontRole.h"

#include "Platform/Ui/SymbolIcon.h"
#include "Views/Effects/EffectParameterSection.h"
#include "Views/Hub/HubLabel.h"
#include "Views/Style/TahoeDesign.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessaroy::views {

EffectParameterPanel::EffectParameterPanel(
    effects::SharedBaseVideoEffect effect, platform::ScreenColorSampler& colorSampler, QWidget* parent)
    : QWidget(parent)
    , effect_(std::move(effect))
    , colorSampler_(colorSampler)
    , header_(new QToolButton)
    , chevron_(new QLabel)
    , icon_(new QLabel)
    , name_(HubLabel::make({}, platform::FontRole::caption, HubLabel::Colour::primary, QFont::Medium))
    , enabled_(new QCheckBox)
    , column_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("effectParameterPanel"));
    // A QWidget subclass with Q_OBJECT does not paint a style sheet's background or border by
    // itself; without this attribute the card's outline from showValues would not appear.
    setAttribute(Qt::WA_StyledBackground);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    auto* headerRow = new QWidget;
    headerRow->setObjectName(QStringLiteral("effectPanelHeader"));
    headerRow->setAttribute(Qt::WA_StyledBackground);
    headerRow->setStyleSheet(
        QStringLiteral("#effectPanelHeader { background: %1; }")
            .arg(TahoeDesign::withOpacity(TahoeDesign::SystemColors::gray, 0.1).name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(headerRow);
    row->setContentsMargins(12, 8, 12, 8);
    // The whole header but the switch toggles the card.
    header_->setObjectName(QStringLiteral("effectPanelToggle"));
    header_->setAutoRaise(true);
    header_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* label = new QHBoxLayout(header_);
    label->setContentsMargins(0, 0, 0, 0);
    label->setSpacing(8);
    label->addWidget(chevron_);
    label->addWidget(icon_);
    name_->setObjectName(QStringLiteral("effectPanelName"));
    label->addWidget(name_);
    label->addStretch();
    connect(header_, &QToolButton::clicked, this, [this] { setExpanded(!isExpanded()); });
    row->addWidget(header_, 1);
    enabled_->setObjectName(QStringLiteral("effectPanelEnabled"));
    enabled_->setAccessibleName(tr("Enabled"));
    connect(enabled_, &QCheckBox::toggled, this, [this](bool on) { effect_->isEnabled = on; });
    row->addWidget(enabled_);
    column_->addWidget(headerRow);
    subscriptions_ += effect_->changed.connect(this, [this] { showValues(); });
    // The first section is built without animation, so a new card stands there expanded. The call
    // also runs showValues, which fills the name, symbols and switch for the first time.
    buildSection(true, false);
}

void EffectParameterPanel::setExpanded(bool expanded)
{
    buildSection(expanded, true);
}

void EffectParameterPanel::buildSection(bool expanded, bool animated)
{
    // The member is cleared before the old section is told to leave, so isExpanded no longer
    // counts a section that is still sliding away. That section deletes itself; until then it can
    // share the column with a new one if the card is expanded again quickly.
    if (EffectParameterSection* leaving = std::exchange(section_, nullptr))
        leaving->leave(animated);
    if (expanded) {
        section_ = new EffectParameterSection(effect_, colorSampler_, TahoeDesign::SystemColors::red);
        section_->setContentsMargins(12, 0, 12, 8);
        column_->addWidget(section_);
        section_->enter(animated);
    }
    // The chevron depends on section_, so it is brought up to date after the swap.
    showValues();
}

void EffectParameterPanel::showValues()
{
    const QColor tint = effects::categoryColor(effect_->category);
    // Both symbols at the caption size: the chevron secondary, the effect's own in its category colour.
    // The effect announces every parameter change: they are drawn again only when they change.
    const int side = platform::font(platform::FontRole::caption).pixelSize();
    // Dragging a parameter leaves all three parts equal and skips the drawing; collapsing flips
    // only the bool, and the chevron turns from down to right. On the first call the optional is
    // empty, which differs from any tuple, so both symbols are drawn.
    if (const auto shown = std::tuple(isExpanded(), effect_->icon.get(), tint); shown != shownSymbols_) {
        shownSymbols_ = shown;
        chevron_->setPixmap(platform::SymbolIcon::tinted(isExpanded() ? "chevron.down" : "chevron.right",
            QSize(side, side), HubLabel::secondaryColour(), devicePixelRatioF()));
        icon_->setPixmap(platform::SymbolIcon::tinted(
            effect_->icon->toStdString(), QSize(side, side), tint, devicePixelRatioF()));
    }
    name_->setText(effect_->name);
    // Without the blocker setChecked would emit toggled, whose handler writes isEnabled back into
    // the effect while its state is merely being shown.
    const QSignalBlocker blocker(enabled_);
    enabled_->setChecked(effect_->isEnabled);
    setStyleSheet(
        QStringLiteral("#effectParameterPanel { background: %1; border: 1px solid %2; border-radius: 8px; }")
            .arg(TahoeDesign::withOpacity(TahoeDesign::SystemColors::gray, 0.05).name(QColor::HexArgb),
                TahoeDesign::withOpacity(tint, 0.3).name(QColor::HexArgb)));
}

} // namespace tessaroy::views
