/*
 * Builds a preset's tile once, from the values passed in, and hands its two button presses to the
 * caller's callbacks. The preset is read only during construction and the selected look is fixed
 * there too, so a renamed preset or a changed selection needs a new card.
 */
#include "Views/Effects/PresetCard.h"

#include "Views/Controls/ElidedLabel.h"
#include "Views/Controls/IconButton.h"
#include "Views/Hub/HubLabel.h"
#include "Views/Style/TahoeDesign.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessaroy::views {

PresetCard::PresetCard(const effects::Preset& preset, bool isSelected, std::function<void()> onSelect,
    std::function<void()> onDelete, QWidget* parent)
    : QFrame(parent)
    , apply_(new QPushButton(tr("Apply")))
    , delete_(IconButton::make("trash", tr("Delete"), "presetDelete"))
{
    setObjectName(QStringLiteral("presetCard"));
    setFixedSize(140, 100);
    const QColor accent = TahoeDesign::Colors::accent;
    // The unselected card keeps a transparent border of the same 2 px, so its content sits in the
    // same place in both looks. HexArgb writes the alpha into the colour name; the plain name
    // would drop it and give a solid background.
    setStyleSheet(
        QStringLiteral("#presetCard { background: %1; border: 2px solid %2; border-radius: 8px; }")
            .arg(TahoeDesign::withOpacity(isSelected ? accent : TahoeDesign::SystemColors::gray, 0.1)
                     .name(QColor::HexArgb),
                isSelected ? accent.name() : QStringLiteral("transparent")));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(8);
    auto* name = new ElidedLabel(Qt::ElideRight);
    name->setObjectName(QStringLiteral("presetName"));
    name->setFont(platform::font(platform::FontRole::headline));
    name->setFullText(preset.name);
    column->addWidget(name);
    QLabel* count = HubLabel::make(tr("%1 effects").arg(preset.effects.size()), platform::FontRole::caption,
        HubLabel::Colour::secondary);
    count->setObjectName(QStringLiteral("presetEffectCount"));
    column->addWidget(count);
    column->addStretch();
    auto* buttons = new QHBoxLayout;
    apply_->setObjectName(QStringLiteral("presetApply"));
    // The callback is called without a test for an empty function, so callers must pass a callable
    // one; the same holds for onDelete.
    connect(apply_, &QPushButton::clicked, this, [onSelect = std::move(onSelect)] { onSelect(); });
    buttons->addWidget(apply_);
    buttons->addStretch();
    connect(delete_, &QToolButton::clicked, this, [onDelete = std::move(onDelete)] { onDelete(); });
    buttons->addWidget(delete_);
    column->addLayout(buttons);
}

} // namespace tessaroy::views
