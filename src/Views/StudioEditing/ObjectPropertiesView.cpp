#include "Views/StudioEditing/ObjectPropertiesView.h"

#include "Studio/Transform/TransformController.h"
#include "Views/StudioEditing/StudioEditingStyle.h"

#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"
#include "Views/Style/TahoeDesign.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

using studio::TransformController;
namespace Style = StudioEditingStyle;

QWidget* inspectorPadded(QWidget* content)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(16, 0, 16, 0);
    layout->addWidget(content);
    return box;
}

} // namespace

ObjectPropertiesView::ObjectPropertiesView(std::shared_ptr<studio::StudioObject> object,
    studio::TransformController* transformController, QWidget* parent)
    : QWidget(parent)
    , m_object(std::move(object))
    , m_controller(transformController)
{
    setObjectName(QStringLiteral("objectPropertiesView"));
    // Shown on the studio's dark side panels; the role colours by name.
    setStyleSheet(Style::darkPanelTextRules()
        + QStringLiteral(
            " QLabel#transformModeText { color: %1; } QLabel#transformEntryProblem { color: %2; }"
            " QLabel#transformLockedNote { color: %3; } QLabel[axis=\"0\"] { color: %2; }"
            " QLabel[axis=\"1\"] { color: %4; } QLabel[axis=\"2\"] { color: %1; }")
              .arg(TahoeDesign::SystemColors::blue.name(), TahoeDesign::SystemColors::red.name(),
                  TahoeDesign::SystemColors::orange.name(), TahoeDesign::SystemColors::green.name()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    if (m_controller)
        column->addWidget(makeTransformModeIndicator());
    column->addWidget(makeObjectHeader());
    column->addWidget(Style::divider());
    if (m_controller)
        column->addWidget(makeTransformSection());
    column->addWidget(makeVisibilitySection());
    m_advancedDivider = Style::divider();
    column->addWidget(m_advancedDivider);
    m_typeSpecific = makeTypeSpecificProperties();
    column->addWidget(m_typeSpecific);
    column->addWidget(makeAdvancedToggle());
    column->addStretch();
    setShowingAdvanced(false);

    const auto follow = [this](const auto&) { refresh(); };
    m_subscriptions += m_object->name.didChange.connect(this, follow);
    m_subscriptions += m_object->position.didChange.connect(this, follow);
    m_subscriptions += m_object->rotation.didChange.connect(this, follow);
    m_subscriptions += m_object->scale.didChange.connect(this, follow);
    m_subscriptions += m_object->isVisible.didChange.connect(this, follow);
    m_subscriptions += m_object->isSelected.didChange.connect(this, follow);
    m_subscriptions += m_object->isLocked.didChange.connect(this, follow);
    // The kind's values are read from the object as it is now.
    const auto rebuildKind = [this](const auto&) { refreshTypeSpecificProperties(); };
    m_subscriptions += m_object->scale.didChange.connect(this, rebuildKind);
    m_subscriptions += m_object->ledWallContentType.didChange.connect(this, rebuildKind);
    if (m_controller) {
        const auto followController = [this](const auto&) { refreshTransformModeIndicator(); };
        m_subscriptions += m_controller->isActive.didChange.connect(this, followController);
        m_subscriptions += m_controller->mode.didChange.connect(this, followController);
        m_subscriptions += m_controller->axis.didChange.connect(this, followController);
    }
    refresh();
}

ObjectPropertiesView::~ObjectPropertiesView() = default;

QWidget* ObjectPropertiesView::makeTransformModeIndicator()
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("transformModeIndicator"));
    row->setAttribute(Qt::WA_StyledBackground);
    row->setStyleSheet(
        QStringLiteral("#transformModeIndicator { background: %1; border-radius: 8px; }")
            .arg(TahoeDesign::withOpacity(TahoeDesign::SystemColors::blue, 0.1).name(QColor::HexArgb)));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(8);
    layout->addWidget(Style::symbol(
        "move.3d", Style::symbolSide(platform::FontRole::callout), TahoeDesign::SystemColors::blue));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_readoutMode = new QLabel;
    m_readoutMode->setObjectName(QStringLiteral("transformModeText"));
    m_readoutMode->setWordWrap(true);
    m_readoutMode->setFont(platform::font(platform::FontRole::caption, QFont::DemiBold));
    m_readoutAxis = new QLabel;
    m_readoutAxis->setObjectName(QStringLiteral("transformAxisText"));
    m_readoutAxis->setFont(platform::font(platform::FontRole::caption2, QFont::Medium));
    Style::setSecondaryText(m_readoutAxis);
    texts->addWidget(m_readoutMode);
    texts->addWidget(m_readoutAxis);
    layout->addLayout(texts, 1);
    m_readout = inspectorPadded(row);
    return m_readout;
}

QWidget* ObjectPropertiesView::makeObjectHeader()
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(8);
    auto* tile = Style::symbol(studio::studioToolIcon(m_object->type).toLatin1().constData(),
        Style::symbolSide(platform::FontRole::title2), TahoeDesign::SystemColors::blue);
    tile->setObjectName(QStringLiteral("kindTile"));
    tile->setFixedSize(44, 44);
    tile->setAlignment(Qt::AlignCenter);
    tile->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 8px;")
            .arg(TahoeDesign::withOpacity(TahoeDesign::SystemColors::blue, 0.1).name(QColor::HexArgb)));
    row->addWidget(tile);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_name = new QStackedWidget;
    m_nameButton = new QPushButton;
    m_nameButton->setObjectName(QStringLiteral("objectNameButton"));
    m_nameButton->setFlat(true);
    m_nameButton->setFont(platform::font(platform::FontRole::headline, QFont::Medium));
    m_nameButton->setStyleSheet(
        QStringLiteral("text-align: left; padding: 6px 8px; border-radius: 6px; background: %1;")
            .arg(TahoeDesign::withOpacity(TahoeDesign::SystemColors::gray, 0.1).name(QColor::HexArgb)));
    connect(m_nameButton, &QPushButton::clicked, this, &ObjectPropertiesView::startNameEdit);
    m_nameEdit = new QLineEdit;
    m_nameEdit->setObjectName(QStringLiteral("objectNameField"));
    m_nameEdit->setPlaceholderText(tr("Object Name"));
    m_nameEdit->setAccessibleName(tr("Object Name"));
    m_nameEdit->setFont(platform::font(platform::FontRole::headline, QFont::Medium));
    m_nameEdit->installEventFilter(this);
    connect(m_nameEdit, &QLineEdit::returnPressed, this, &ObjectPropertiesView::commitNameChange);
    m_name->addWidget(m_nameButton);
    m_name->addWidget(m_nameEdit);
    m_name->setFixedHeight(m_nameEdit->sizeHint().height() + 8);
    texts->addWidget(m_name);

    auto* below = new QHBoxLayout;
    below->setSpacing(4);
    auto* kind = new QLabel(studio::studioToolName(m_object->type));
    kind->setObjectName(QStringLiteral("kindName"));
    kind->setFont(platform::font(platform::FontRole::caption, QFont::Medium));
    Style::setSecondaryText(kind);
    below->addWidget(kind);
    below->addStretch();
    auto* identity = new QLabel(tr("ID: ") + m_object->id.toString(QUuid::WithoutBraces).toUpper().left(8));
    identity->setObjectName(QStringLiteral("objectIdentity"));
    identity->setFont(platform::monospacedFont(platform::FontRole::caption2));
    Style::setSecondaryText(identity);
    below->addWidget(identity);
    texts->addLayout(below);
    row->addLayout(texts, 1);
    return header;
}

QWidget* ObjectPropertiesView::makeTransformSection()
{
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("transformSection"));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(16, 0, 16, 0);
    column->setSpacing(8);
    column->addWidget(Style::sectionHeader(tr("Transform"), "move.3d"));

    struct Group {
        TransformGroup group;
        QString title;
        const char* symbol;
        QString suffix;
    };
    const Group groups[] {{TransformGroup::position, tr("Position"), "location", {}},
        {TransformGroup::rotation, tr("Rotation"), "rotate.3d", QStringLiteral("°")},
        {TransformGroup::scale, tr("Scale"), "arrow.up.left.and.arrow.down.right", {}}};
    const QString axisLabels[] {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")};
    for (const Group& group : groups) {
        auto* title = new QHBoxLayout;
        title->setSpacing(4);
        QLabel* groupSymbol = Style::symbol(
            group.symbol, Style::symbolSide(platform::FontRole::caption), TahoeDesign::Colors::secondaryText);
        groupSymbol->setFixedWidth(12);
        title->addWidget(groupSymbol);
        auto* text = new QLabel(group.title);
        text->setFont(platform::font(platform::FontRole::caption, QFont::Medium));
        Style::setSecondaryText(text);
        title->addWidget(text);
        title->addStretch();
        column->addLayout(title);
        auto* fields = new QHBoxLayout;
        fields->setSpacing(8);
        for (int component = 0; component < 3; ++component) {
            auto* field = new QVBoxLayout;
            field->setSpacing(3);
            auto* caption = new QHBoxLayout;
            auto* label = new QLabel(axisLabels[component]);
            label->setFont(platform::font(platform::FontRole::caption2, QFont::DemiBold));
            label->setProperty("axis", component);
            caption->addWidget(label);
            if (!group.suffix.isEmpty())
                caption->addWidget(new QLabel(group.suffix));
            caption->addStretch();
            field->addLayout(caption);
            auto* edit = new QLineEdit;
            const QString name = group.title + u' ' + axisLabels[component];
            edit->setObjectName(name.toLower().remove(u' '));
            edit->setAccessibleName(name);
            edit->setPlaceholderText(axisLabels[component]);
            edit->setFont(platform::monospacedFont(platform::FontRole::caption));
            field->addWidget(edit);
            fields->addLayout(field);
            m_fields.push_back({group.group, component, edit});
            const TransformField entry = m_fields.back();
            connect(edit, &QLineEdit::editingFinished, this, [this, entry] { commitField(entry); });
        }
        column->addLayout(fields);
    }
    m_entryProblem = new QLabel;
    m_entryProblem->setObjectName(QStringLiteral("transformEntryProblem"));
    m_entryProblem->setWordWrap(true);
    m_entryProblem->setFont(platform::font(platform::FontRole::caption));
    m_entryProblem->hide();
    column->addWidget(m_entryProblem);
    m_lockedNote = new QLabel(tr("Locked: unlock the object to change its transform."));
    m_lockedNote->setObjectName(QStringLiteral("transformLockedNote"));
    m_lockedNote->setWordWrap(true);
    m_lockedNote->setFont(platform::font(platform::FontRole::caption));
    column->addWidget(m_lockedNote);
    return section;
}

void ObjectPropertiesView::commitField(const TransformField& field)
{
    // Return and the focus leaving both finish an edit; only a changed text is an entry (text set
    // by assistive tools counts as typed).
    const QString shown = shownText(field);
    if (field.edit->text() == shown)
        return;
    const auto stored = TransformEntry::storedValue(field.group, field.edit->text(), QLocale());
    if (!stored || m_object->isLocked) {
        m_entryProblem->setText(stored ? m_lockedNote->text() : stored.error());
        m_entryProblem->show();
        field.edit->setText(shown);
        return;
    }
    m_entryProblem->hide();
    auto& vector = field.group == TransformGroup::position ? m_object->position
        : field.group == TransformGroup::rotation          ? m_object->rotation
                                                           : m_object->scale;
    osg::Vec3d value = vector;
    value[field.component] = *stored;
    vector = value;
    m_object->updateNodeTransform();
    field.edit->setText(shownText(field));
}

QString ObjectPropertiesView::shownText(const TransformField& field) const
{
    const osg::Vec3d& vector = field.group == TransformGroup::position ? m_object->position.get()
        : field.group == TransformGroup::rotation                      ? m_object->rotation.get()
                                                                       : m_object->scale.get();
    return TransformEntry::shownText(field.group, vector[field.component], QLocale());
}

QWidget* ObjectPropertiesView::makeVisibilitySection()
{
    auto* section = new QWidget;
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(16, 0, 16, 0);
    column->setSpacing(8);
    column->addWidget(Style::sectionHeader(tr("Visibility"), "eye"));
    m_visible = new QCheckBox(tr("Visible in Scene"));
    m_visible->setObjectName(QStringLiteral("visibleInScene"));
    connect(m_visible, &QCheckBox::toggled, this, [this](bool visible) {
        if (visible == m_object->isVisible.get())
            return;
        m_object->isVisible = visible;
        m_object->updateNodeTransform();
    });
    column->addWidget(m_visible);
    auto* selected = new QHBoxLayout;
    m_selectedSymbol = new QLabel;
    m_selectedSymbol->setObjectName(QStringLiteral("selectedSymbol"));
    m_selectedText = new QLabel(tr("Selected"));
    m_selectedText->setObjectName(QStringLiteral("selectedIndicator"));
    selected->addWidget(m_selectedSymbol);
    selected->addWidget(m_selectedText);
    selected->addStretch();
    column->addLayout(selected);
    return section;
}

QWidget* ObjectPropertiesView::makeAdvancedToggle()
{
    m_advancedToggle = new QPushButton;
    m_advancedToggle->setObjectName(QStringLiteral("advancedToggle"));
    m_advancedToggle->setAccessibleName(tr("Advanced Properties"));
    m_advancedToggle->setFlat(true);
    m_advancedToggle->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; border-radius: 4px; }")
            .arg(TahoeDesign::withOpacity(TahoeDesign::SystemColors::gray, 0.1).name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(m_advancedToggle);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(8);
    m_advancedChevron = new QLabel;
    row->addWidget(m_advancedChevron);
    auto* title = new QLabel(tr("Advanced Properties"));
    title->setFont(platform::font(platform::FontRole::body, QFont::Medium));
    row->addWidget(title);
    row->addStretch();
    m_advancedHide = new QLabel(tr("Hide"));
    m_advancedHide->setObjectName(QStringLiteral("advancedHide"));
    m_advancedHide->setFont(platform::font(platform::FontRole::caption, QFont::Medium));
    row->addWidget(m_advancedHide);
    m_advancedToggle->setMinimumHeight(row->sizeHint().height());
    connect(
        m_advancedToggle, &QPushButton::clicked, this, [this] { setShowingAdvanced(!m_showingAdvanced); });
    return inspectorPadded(m_advancedToggle);
}

void ObjectPropertiesView::refreshTypeSpecificProperties()
{
    QWidget* rebuilt = makeTypeSpecificProperties();
    delete layout()->replaceWidget(m_typeSpecific, rebuilt);
    delete m_typeSpecific;
    m_typeSpecific = rebuilt;
    m_typeSpecific->setVisible(m_showingAdvanced);
}

void ObjectPropertiesView::setShowingAdvanced(bool showing)
{
    m_showingAdvanced = showing;
    m_advancedDivider->setVisible(showing);
    m_typeSpecific->setVisible(showing);
    m_advancedHide->setVisible(showing);
    Style::setSymbol(m_advancedChevron, showing ? "chevron.down" : "chevron.right",
        Style::symbolSide(platform::FontRole::caption), TahoeDesign::Colors::secondaryText);
}

bool ObjectPropertiesView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_nameEdit && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        cancelNameEdit();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ObjectPropertiesView::startNameEdit()
{
    m_nameEdit->setText(m_object->name);
    m_name->setCurrentWidget(m_nameEdit);
    m_nameEdit->setFocus();
}

void ObjectPropertiesView::commitNameChange()
{
    const QString trimmed = m_nameEdit->text().trimmed();
    if (!trimmed.isEmpty()) {
        m_object->name = trimmed;
        platform::SceneNode(m_object->node).setName(trimmed);
    }
    m_name->setCurrentWidget(m_nameButton);
}

void ObjectPropertiesView::cancelNameEdit()
{
    m_nameEdit->setText(m_object->name);
    m_name->setCurrentWidget(m_nameButton);
}

void ObjectPropertiesView::refresh()
{
    m_nameButton->setText(m_object->name);
    m_nameButton->setAccessibleName(m_object->name);
    const bool locked = m_object->isLocked;
    for (const TransformField& field : m_fields) {
        // The field being typed in keeps its text until it commits.
        if (!field.edit->hasFocus())
            field.edit->setText(shownText(field));
        field.edit->setReadOnly(locked);
    }
    if (m_lockedNote)
        m_lockedNote->setVisible(locked);
    const bool visible = m_object->isVisible;
    m_visible->setChecked(visible);
    const int eyeSide = Style::symbolSide(platform::FontRole::callout);
    m_visible->setIcon(platform::SymbolIcon::tinted(visible ? "eye" : "eye.slash", QSize(eyeSide, eyeSide),
        visible ? TahoeDesign::SystemColors::blue : TahoeDesign::Colors::secondaryText,
        m_visible->devicePixelRatioF()));
    m_visible->setIconSize(QSize(eyeSide, eyeSide));
    const bool selected = m_object->isSelected;
    Style::setSymbol(m_selectedSymbol, selected ? "checkmark.circle.fill" : "circle",
        Style::symbolSide(platform::FontRole::callout),
        selected ? TahoeDesign::SystemColors::blue : TahoeDesign::Colors::secondaryText);
    Style::setSecondaryText(m_selectedText, !selected);
    refreshTransformModeIndicator();
}

void ObjectPropertiesView::refreshTransformModeIndicator()
{
    if (!m_controller)
        return;
    m_readout->setVisible(m_controller->isActive);
    m_readoutMode->setText(tr("Transform Mode: ") + TransformController::instruction(m_controller->mode));
    m_readoutAxis->setText(tr("Axis: ") + TransformController::label(m_controller->axis));
}

} // namespace tessaroy::views
