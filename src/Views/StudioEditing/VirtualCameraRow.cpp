/*
 * Draws one camera as an outliner row and passes clicks on. The eye acts on the camera's node
 * directly, while a click on the name only calls onSelect; the highlight changes when setSelected
 * is called from outside. Every change of state ends in refresh, which sets all the variable parts
 * again from the camera, its node and m_selected.
 */
#include "Views/StudioEditing/VirtualCameraRow.h"

#include "Views/StudioEditing/StudioEditingStyle.h"

#include "Platform/Ui/FontRole.h"
#include "Platform/Ui/SymbolIcon.h"
#include "Studio/VirtualCamera.h"
#include "Views/Style/TahoeDesign.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace tessaroy::views {

VirtualCameraRow::VirtualCameraRow(std::shared_ptr<studio::VirtualCamera> camera, bool isSelected,
    std::function<void()> onSelect, QWidget* parent)
    : OutlinerRow(parent)
    , m_camera(std::move(camera))
    , m_selected(isSelected)
{
    setObjectName(QStringLiteral("virtualCameraRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 2, 8, 2);
    row->setSpacing(8);
    m_eye = new QToolButton;
    m_eye->setObjectName(QStringLiteral("cameraEye"));
    m_eye->setAutoRaise(true);
    connect(m_eye, &QToolButton::clicked, this, [this] {
        // Toggles from the node's present state, not from the icon, so a node hidden elsewhere is
        // shown by the next click.
        platform::SceneNode node = m_camera->node;
        node.setHidden(!node.isHidden());
        // The camera keeps what its node shows.
        m_camera->updateFromNode();
        refresh();
    });
    row->addWidget(m_eye);
    row->addWidget(StudioEditingStyle::symbol("camera",
        StudioEditingStyle::symbolSide(platform::FontRole::caption), TahoeDesign::Colors::secondaryText));
    m_name = new QPushButton;
    m_name->setObjectName(QStringLiteral("cameraName"));
    m_name->setFlat(true);
    m_name->setFont(platform::font(platform::FontRole::caption));
    m_name->setStyleSheet(QStringLiteral("text-align: left; border: none;"));
    // onSelect must not be empty, as calling an empty std::function throws. The row leaves its own
    // m_selected alone here.
    connect(m_name, &QPushButton::clicked, this, [onSelect = std::move(onSelect)] { onSelect(); });
    row->addWidget(m_name, 1);
    m_activeDot = new QLabel;
    m_activeDot->setObjectName(QStringLiteral("activeCameraDot"));
    m_activeDot->setFixedSize(6, 6);
    // The radius is half of the fixed side of 6, which makes the square a round dot.
    m_activeDot->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 3px;").arg(TahoeDesign::SystemColors::red.name()));
    row->addWidget(m_activeDot);
    // The new value is ignored, because refresh reads everything again; one handler therefore
    // serves all three signals.
    const auto follow = [this](const auto&) { refresh(); };
    m_subscriptions += m_camera->name.didChange.connect(this, follow);
    m_subscriptions += m_camera->isActive.didChange.connect(this, follow);
    m_subscriptions += m_camera->isVisible.didChange.connect(this, follow);
    // Last, since it writes to the eye, the name and the dot, which must all exist by now.
    refresh();
}

QUuid VirtualCameraRow::id() const
{
    return m_camera->id;
}

void VirtualCameraRow::setSelected(bool selected)
{
    m_selected = selected;
    refresh();
}

void VirtualCameraRow::contextMenuEvent(QContextMenuEvent* event)
{
    // The items are named but have no behaviour yet: shown, not offered.
    QMenu menu(this);
    for (const QString& title : {tr("Set Active"), tr("Rename"), tr("Duplicate"), tr("Delete")})
        menu.addAction(title)->setEnabled(false);
    // Blocks until the menu closes, so the menu can live on the stack.
    menu.exec(event->globalPos());
}

void VirtualCameraRow::refresh()
{
    // Read from the node itself; the isVisible signal only tells when to look again.
    const bool visible = !m_camera->node.isHidden();
    m_eye->setIcon(StudioEditingStyle::eyeIcon(visible, m_eye->devicePixelRatioF()));
    m_eye->setProperty("symbolName", visible ? "eye" : "eye.slash");
    // Names what a click will do, not the present state: a visible "Camera 1" gives "Hide Camera
    // 1". The tool tip repeats it.
    m_eye->setAccessibleName((visible ? tr("Hide ") : tr("Show ")) + m_camera->name.get());
    m_eye->setToolTip(m_eye->accessibleName());
    m_name->setText(m_camera->name);
    m_activeDot->setVisible(m_camera->isActive);
    setProperty("selected", m_selected);
    // The selector relies on the object name set in the constructor and keeps the blue background
    // to the row itself; the second rule turns the name white. An empty sheet takes both away when
    // the row is not selected.
    setStyleSheet(m_selected
            ? QStringLiteral(
                "#virtualCameraRow { background: %1; border-radius: 4px; } QPushButton { color: white; }")
                  .arg(TahoeDesign::SystemColors::blue.name())
            : QString());
}

} // namespace tessaroy::views
