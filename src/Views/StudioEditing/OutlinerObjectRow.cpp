/*
 * Builds a row whose widgets write to the shared studio object and redraw from it: an edit goes
 * into the object and its scene node, the object's change notices come back, and refresh()
 * repaints from its current values. The name button and the name field take turns in the layout,
 * and which of them is hidden is the whole rename state. The selected look is the exception: it is
 * handed in from outside through setSelected().
 */
#include "Views/StudioEditing/OutlinerObjectRow.h"

#include "Views/StudioEditing/FunctionalContextMenu.h"
#include "Views/StudioEditing/StudioEditingStyle.h"

#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"
#include "Studio/StudioObject.h"
#include "Views/Style/TahoeDesign.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace tessaroy::views {

// Neither object nor onSelect is checked: the object is dereferenced here, and a click calls
// onSelect, which throws std::bad_function_call when empty.
OutlinerObjectRow::OutlinerObjectRow(std::shared_ptr<studio::StudioObject> object, bool isSelected,
    std::function<void()> onSelect, QWidget* parent)
    : OutlinerRow(parent)
    , m_object(std::move(object))
    , m_selected(isSelected)
    , m_onSelect(std::move(onSelect))
{
    setObjectName(QStringLiteral("outlinerObjectRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 2, 8, 2);
    row->setSpacing(8);
    m_eye = new QToolButton;
    m_eye->setObjectName(QStringLiteral("outlinerEye"));
    m_eye->setAutoRaise(true);
    connect(m_eye, &QToolButton::clicked, this, [this] {
        const bool visible = !m_object->isVisible;
        // The node goes first, so whoever hears of the isVisible change finds it already updated.
        platform::SceneNode(m_object->node).setHidden(!visible);
        m_object->isVisible = visible;
    });
    row->addWidget(m_eye);
    row->addWidget(StudioEditingStyle::symbol(studio::studioToolIcon(m_object->type).toLatin1().constData(),
        StudioEditingStyle::symbolSide(platform::FontRole::caption), TahoeDesign::Colors::secondaryText));
    m_name = new QPushButton;
    m_name->setObjectName(QStringLiteral("outlinerName"));
    m_name->setFlat(true);
    m_name->setFont(platform::font(platform::FontRole::caption));
    m_name->setStyleSheet(QStringLiteral("text-align: left; border: none;"));
    m_name->installEventFilter(this);
    connect(m_name, &QPushButton::clicked, this, [this] { m_onSelect(); });
    row->addWidget(m_name, 1);
    m_nameField = new QLineEdit;
    m_nameField->setObjectName(QStringLiteral("outlinerNameField"));
    m_nameField->setPlaceholderText(tr("Name"));
    m_nameField->setAccessibleName(tr("Name"));
    m_nameField->setFont(platform::font(platform::FontRole::caption));
    m_nameField->installEventFilter(this);
    m_nameField->hide();
    connect(m_nameField, &QLineEdit::returnPressed, this, &OutlinerObjectRow::commitRename);
    row->addWidget(m_nameField, 1);

    // The published types differ, a string and a bool, so the lambda takes either and ignores it;
    // refresh() reads both values again.
    const auto follow = [this](const auto&) { refresh(); };
    m_subscriptions += m_object->name.didChange.connect(this, follow);
    m_subscriptions += m_object->isVisible.didChange.connect(this, follow);
    refresh();
}

QUuid OutlinerObjectRow::id() const
{
    return m_object->id;
}

void OutlinerObjectRow::setSelected(bool selected)
{
    m_selected = selected;
    refresh();
}

bool OutlinerObjectRow::isRenaming() const
{
    // isHidden() reports the field's own hidden state; isVisible() would also be false whenever
    // the section or window around it is not shown.
    return !m_nameField->isHidden();
}

void OutlinerObjectRow::startRenaming()
{
    m_nameField->setText(m_object->name);
    m_name->hide();
    m_nameField->show();
}

void OutlinerObjectRow::commitRename()
{
    // "  Key light " is stored as "Key light"; a blank entry closes the field and leaves the old
    // name.
    const QString trimmed = m_nameField->text().trimmed();
    if (!trimmed.isEmpty()) {
        m_object->name = trimmed;
        platform::SceneNode(m_object->node).setName(m_object->name);
    }
    m_nameField->hide();
    m_name->show();
}

void OutlinerObjectRow::cancelRename()
{
    m_nameField->setText(m_object->name);
    m_nameField->hide();
    m_name->show();
}

void OutlinerObjectRow::duplicateObject()
{
    FunctionalContextMenu::post(FunctionalContextMenu::duplicateObject, *m_object, this);
}

void OutlinerObjectRow::deleteObject()
{
    FunctionalContextMenu::post(FunctionalContextMenu::deleteObject, *m_object, this);
}

void OutlinerObjectRow::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("outlinerContextMenu"));
    FunctionalContextMenu::populate(
        menu, m_object, this, [this] { startRenaming(); }, [this] { duplicateObject(); },
        [this] { deleteObject(); });
    menu.exec(event->globalPos());
}

bool OutlinerObjectRow::eventFilter(QObject* watched, QEvent* event)
{
    // The first click of the pair has already toggled the selection. Swallowing this event keeps
    // the button from taking it as a second press, whose release would toggle the selection back.
    if (watched == m_name && event->type() == QEvent::MouseButtonDblClick) {
        startRenaming();
        return true;
    }
    if (watched == m_nameField && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        cancelRename();
        return true;
    }
    return OutlinerRow::eventFilter(watched, event);
}

// Leaves the name field alone, so a change of the object during a rename does not overwrite what
// is being typed.
void OutlinerObjectRow::refresh()
{
    const QString name = m_object->name;
    const bool visible = m_object->isVisible;
    m_name->setText(name);
    m_eye->setIcon(StudioEditingStyle::eyeIcon(visible, m_eye->devicePixelRatioF()));
    m_eye->setProperty("symbolName", visible ? "eye" : "eye.slash");
    m_eye->setAccessibleName((visible ? tr("Hide ") : tr("Show ")) + name);
    m_eye->setToolTip(m_eye->accessibleName());
    setProperty("selected", m_selected);
    // The button's own sheet sets no colour, so the white given here reaches the name; the empty
    // sheet takes both background and colour away again.
    setStyleSheet(m_selected
            ? QStringLiteral(
                "#outlinerObjectRow { background: %1; border-radius: 4px; } QPushButton { color: white; }")
                  .arg(TahoeDesign::SystemColors::blue.name())
            : QString());
}

} // namespace tessaroy::views
