#include "Views/OutputMapping/PresetRowView.h"

#include "Views/OutputMapping/PanelSectionParts.h"
#include "Views/OutputMapping/PresetFigures.h"
#include "Views/OutputMapping/PresetThumbnail.h"
#include "Views/OutputMapping/PresetsFileNote.h"
#include "Views/Style/TahoeDesign.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

QLabel* presetRowCaption(int pointDelta)
{
    auto* label = new QLabel;
    QFont font = label->font();
    font.setPointSize(std::max(6, font.pointSize() + pointDelta));
    label->setFont(font);
    return label;
}

void setCaption(QLabel& label, const QString& text)
{
    label.setText(text);
    label.setAccessibleName(text);
    label.setVisible(!text.isEmpty());
}

} // namespace

PresetRowView::PresetRowView(const output::OutputMappingPreset& preset, bool isSelected, bool isUnsaved,
    Actions actions, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("presetRow"));
    setAttribute(Qt::WA_StyledBackground);
    setFocusPolicy(Qt::StrongFocus);
    auto* row = new QHBoxLayout(this);
    row->setSpacing(12);
    row->setContentsMargins(6, 4, 6, 4);
    thumbnail_ = new PresetThumbnail(preset.mapping);
    row->addWidget(thumbnail_);

    auto* info = new QVBoxLayout;
    info->setSpacing(4);
    auto* nameLine = new QHBoxLayout;
    name_ = new QLabel;
    name_->setObjectName(QStringLiteral("presetName"));
    nameLine->addWidget(name_);
    check_ = new QLabel(QStringLiteral("✓"));
    check_->setObjectName(QStringLiteral("presetSelectedMark"));
    check_->setAccessibleName(tr("Selected preset"));
    check_->setStyleSheet(QStringLiteral("color: #0a84ff;"));
    nameLine->addWidget(check_);
    unsaved_ = new QLabel(tr("Not saved"));
    unsaved_->setObjectName(QStringLiteral("presetUnsavedMark"));
    unsaved_->setAccessibleName(unsaved_->text());
    unsaved_->setToolTip(PresetsFileNote::unsavedToolTip());
    nameLine->addWidget(unsaved_);
    nameLine->addStretch();
    info->addLayout(nameLine);
    description_ = presetRowCaption(-1);
    description_->setObjectName(QStringLiteral("presetDescription"));
    description_->setWordWrap(true);
    description_->setMaximumHeight(description_->fontMetrics().lineSpacing() * 2);
    info->addWidget(description_);
    auto* geometryLine = new QHBoxLayout;
    geometryLine->setSpacing(8);
    for (int part = 0; part < 3; ++part) {
        geometry_.append(presetRowCaption(-2));
        geometryLine->addWidget(geometry_.back());
    }
    geometryLine->addStretch();
    info->addLayout(geometryLine);
    row->addLayout(info, 1);

    apply_ = new QPushButton(tr("Apply"));
    apply_->setObjectName(QStringLiteral("presetApply"));
    apply_->setFlat(true);
    connect(apply_, &QPushButton::clicked, this, [run = actions.onApply] { run(); });
    more_ = new QToolButton;
    more_->setObjectName(QStringLiteral("presetActions"));
    more_->setText(QStringLiteral("…"));
    more_->setToolTip(tr("Edit, duplicate or delete"));
    more_->setAutoRaise(true);
    more_->setPopupMode(QToolButton::InstantPopup);
    more_->setFixedWidth(20);
    menu_ = new QMenu(more_);
    menu_->addAction(tr("Edit"), this, [run = actions.onEdit] { run(); });
    menu_->addAction(tr("Duplicate"), this, [run = actions.onDuplicate] { run(); });
    menu_->addSeparator();
    menu_->addAction(tr("Delete"), this, [run = actions.onDelete] { run(); });
    more_->setMenu(menu_);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    buttons->addWidget(apply_);
    buttons->addWidget(more_);
    row->addLayout(buttons);
    setValues(preset, isSelected, isUnsaved);
    paintCaptions();
}

void PresetRowView::setValues(const output::OutputMappingPreset& preset, bool isSelected, bool isUnsaved)
{
    setAccessibleName(preset.name);
    thumbnail_->setMapping(preset.mapping);
    name_->setText(preset.name);
    name_->setAccessibleName(preset.name);
    QFont headline = name_->font();
    headline.setWeight(isSelected ? QFont::DemiBold : QFont::Medium);
    name_->setFont(headline);
    check_->setVisible(isSelected);
    unsaved_->setVisible(isUnsaved);
    setCaption(*description_, preset.description.value_or(QString()));
    setCaption(
        *geometry_[0], QStringLiteral("Pos: ") + presetPositionFigures(preset.mapping, QStringLiteral(", ")));
    setCaption(*geometry_[1], QStringLiteral("Size: ") + presetSizeFigures(preset.mapping));
    setCaption(
        *geometry_[2], preset.mapping.rotation != 0 ? presetRotationFigure(preset.mapping) : QString());
    apply_->setAccessibleName(tr("Apply %1").arg(preset.name));
    more_->setAccessibleName(tr("Actions for %1").arg(preset.name));
}

QLabel* PresetRowView::descriptionLabel() const
{
    return description_->isHidden() ? nullptr : description_;
}

QList<QLabel*> PresetRowView::geometryLabels() const
{
    QList<QLabel*> shown;
    for (QLabel* label : geometry_)
        if (!label->isHidden())
            shown.append(label);
    return shown;
}

void PresetRowView::setListSelected(bool selected)
{
    if (selected == listSelected_)
        return;
    listSelected_ = selected;
    paintCaptions();
}

// Every text of the row reads as an enabled entry on the row's background, selected or not: the
// secondary texts in the readable secondary colour, never a disabled-looking grey.
void PresetRowView::paintCaptions()
{
    // The application's colours: the row's own palette carries the background its style sheet gives it.
    const QPalette colours = QApplication::palette(this);
    const QColor background = listSelected_
        ? TahoeDesign::withOpacity(colours.color(QPalette::Highlight), 0.18)
        : QColor(Qt::transparent);
    setStyleSheet(
        QStringLiteral("QWidget#presetRow { background: rgba(%1, %2, %3, %4); border-radius: 6px; }")
            .arg(background.red())
            .arg(background.green())
            .arg(background.blue())
            .arg(background.alpha()));
    QPalette onRow = colours;
    onRow.setColor(QPalette::Window, TahoeDesign::over(background, colours.color(QPalette::Window)));
    const QString secondary = colorStyle(secondaryTextColor(onRow));
    description_->setStyleSheet(secondary);
    for (QLabel* label : geometry_)
        label->setStyleSheet(secondary);
    unsaved_->setStyleSheet(colorStyle(readableTextColor(QColor(0xff, 0x9f, 0x0a), onRow)));
    apply_->setStyleSheet(colorStyle(readableTextColor(QColor(0x0a, 0x84, 0xff), onRow)));
}

void PresetRowView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        Q_EMIT pressed(event->modifiers());
    }
    QWidget::mousePressEvent(event);
}

void PresetRowView::keyPressEvent(QKeyEvent* event)
{
    // Space adds the row to the selection or takes it away, as a Control-press does.
    if (event->key() == Qt::Key_Space) {
        Q_EMIT pressed(event->modifiers() | Qt::ControlModifier);
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace tessaroy::views
