#include "Views/OutputMapping/PresetRowView.h"

#include "Views/OutputMapping/PanelSectionParts.h"
#include "Views/OutputMapping/PresetFigures.h"
#include "Views/OutputMapping/PresetThumbnail.h"
#include "Views/OutputMapping/PresetsFileNote.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

QLabel* presetRowCaption(const QString& text, int pointDelta)
{
    auto* label = new QLabel(text);
    label->setAccessibleName(text);
    QFont font = label->font();
    font.setPointSize(std::max(6, font.pointSize() + pointDelta));
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: palette(mid);"));
    return label;
}

} // namespace

PresetRowView::PresetRowView(const output::OutputMappingPreset& preset, bool isSelected, bool isUnsaved,
    Actions actions, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("presetRow"));
    setAccessibleName(preset.name);
    auto* row = new QHBoxLayout(this);
    row->setSpacing(12);
    row->setContentsMargins(0, 4, 0, 4);
    row->addWidget(new PresetThumbnail(preset.mapping));

    auto* info = new QVBoxLayout;
    info->setSpacing(4);
    auto* nameLine = new QHBoxLayout;
    name_ = new QLabel(preset.name);
    name_->setObjectName(QStringLiteral("presetName"));
    name_->setAccessibleName(preset.name);
    QFont headline = name_->font();
    headline.setWeight(isSelected ? QFont::DemiBold : QFont::Medium);
    name_->setFont(headline);
    nameLine->addWidget(name_);
    check_ = new QLabel(QStringLiteral("✓"));
    check_->setObjectName(QStringLiteral("presetSelectedMark"));
    check_->setAccessibleName(tr("Selected preset"));
    check_->setStyleSheet(QStringLiteral("color: #0a84ff;"));
    check_->setVisible(isSelected);
    nameLine->addWidget(check_);
    unsaved_ = new QLabel(tr("Not saved"));
    unsaved_->setObjectName(QStringLiteral("presetUnsavedMark"));
    unsaved_->setAccessibleName(unsaved_->text());
    unsaved_->setToolTip(PresetsFileNote::unsavedToolTip());
    unsaved_->setStyleSheet(colorStyle(readableTextColor(QColor(0xff, 0x9f, 0x0a), unsaved_->palette())));
    unsaved_->setVisible(isUnsaved);
    nameLine->addWidget(unsaved_);
    nameLine->addStretch();
    info->addLayout(nameLine);
    if (preset.description && !preset.description->isEmpty()) {
        description_ = presetRowCaption(*preset.description, -1);
        description_->setObjectName(QStringLiteral("presetDescription"));
        description_->setWordWrap(true);
        description_->setMaximumHeight(description_->fontMetrics().lineSpacing() * 2);
        info->addWidget(description_);
    }
    auto* geometryLine = new QHBoxLayout;
    geometryLine->setSpacing(8);
    geometry_.append(presetRowCaption(
        QStringLiteral("Pos: ") + presetPositionFigures(preset.mapping, QStringLiteral(", ")), -2));
    geometry_.append(presetRowCaption(QStringLiteral("Size: ") + presetSizeFigures(preset.mapping), -2));
    if (preset.mapping.rotation != 0)
        geometry_.append(presetRowCaption(presetRotationFigure(preset.mapping), -2));
    for (QLabel* label : geometry_)
        geometryLine->addWidget(label);
    geometryLine->addStretch();
    info->addLayout(geometryLine);
    row->addLayout(info, 1);

    apply_ = new QPushButton(tr("Apply"));
    apply_->setObjectName(QStringLiteral("presetApply"));
    apply_->setAccessibleName(tr("Apply %1").arg(preset.name));
    apply_->setFlat(true);
    apply_->setStyleSheet(QStringLiteral("color: #0a84ff;"));
    connect(apply_, &QPushButton::clicked, this, [run = actions.onApply] { run(); });
    auto* more = new QToolButton;
    more->setObjectName(QStringLiteral("presetActions"));
    more->setText(QStringLiteral("…"));
    more->setAccessibleName(tr("Actions for %1").arg(preset.name));
    more->setToolTip(tr("Edit, duplicate or delete"));
    more->setAutoRaise(true);
    more->setPopupMode(QToolButton::InstantPopup);
    more->setFixedWidth(20);
    menu_ = new QMenu(more);
    menu_->addAction(tr("Edit"), this, [run = actions.onEdit] { run(); });
    menu_->addAction(tr("Duplicate"), this, [run = actions.onDuplicate] { run(); });
    menu_->addSeparator();
    menu_->addAction(tr("Delete"), this, [run = actions.onDelete] { run(); });
    more->setMenu(menu_);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    buttons->addWidget(apply_);
    buttons->addWidget(more);
    row->addLayout(buttons);
}

} // namespace tessaroy::views
