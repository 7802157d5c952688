/*
 * Shows one virtual camera as a button and turns a click, a menu choice or a drag into a content
 * source for the production. The press position is kept so that later moves can tell a click from
 * a drag.
 */
#include "Views/Main/VirtualCameraButton.h"

#include "Views/Main/VirtualSourceView.h"
#include "Views/Monitor/VirtualCameraDrag.h"
#include "Views/Switcher/CameraSourceRouting.h"

#include "Platform/Ui/SymbolIcon.h"
#include "Production/ContentSource.h"
#include "Production/UnifiedProductionManager.h"
#include "Studio/VirtualCamera.h"

#include <QApplication>
#include <QDrag>
#include <QMenu>
#include <QMouseEvent>

namespace tessaroy::views {

// The camera must not be null, since its name is read at once. The body uses m_camera because the
// parameter has been moved from.
VirtualCameraButton::VirtualCameraButton(std::shared_ptr<studio::VirtualCamera> camera,
    production::UnifiedProductionManager& production, QWidget* parent)
    : QPushButton(parent)
    , m_camera(std::move(camera))
    , m_production(production)
{
    setObjectName(QStringLiteral("virtualCameraTile"));
    setIcon(platform::SymbolIcon::icon("video.3d"));
    showLabel();
    m_subscriptions += m_camera->name.didChange.connect(this, [this](const auto&) { showLabel(); });
    m_subscriptions += m_camera->focalLength.didChange.connect(this, [this](const auto&) { showLabel(); });
    connect(this, &QPushButton::clicked, this, [this] {
        m_production.switchToVirtualCamera(m_camera);
        CameraSourceRouting::load(m_production, production::ContentSource::virtualCamera(m_camera));
    });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &VirtualCameraButton::showMenu);
}

void VirtualCameraButton::showLabel()
{
    setText(m_camera->name.get() + u'\n' + VirtualSourceView::focalLengthText(m_camera->focalLength));
    setAccessibleName(text());
}

// popup returns at once, so the menu lives on the heap and deletes itself on closing. The actions
// hold their own copy of the source, which outlasts this call.
void VirtualCameraButton::showMenu(const QPoint& at)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto source = production::ContentSource::virtualCamera(m_camera);
    production::PreviewProgramManager& switcher = m_production.previewProgramManager();
    menu->addAction(tr("Load to Preview"), this, [&switcher, source] { switcher.loadToPreview(source); });
    menu->addAction(tr("Load to Program"), this, [&switcher, source] { switcher.loadToProgram(source); });
    menu->popup(mapToGlobal(at));
}

// The caller owns the result; a drag releases it to QDrag, which takes ownership.
std::unique_ptr<QMimeData> VirtualCameraButton::dragData() const
{
    return VirtualCameraDrag::encode(*m_camera);
}

void VirtualCameraButton::mousePressEvent(QMouseEvent* event)
{
    m_pressPoint = event->position().toPoint();
    QPushButton::mousePressEvent(event);
}

void VirtualCameraButton::mouseMoveEvent(QMouseEvent* event)
{
    // Move events report held buttons through buttons(). With a start distance of 10, a press at
    // (10, 10) moved to (14, 13) measures 7 and stays a click; at (16, 15) it measures 11 and
    // drags.
    if (!(event->buttons() & Qt::LeftButton)
        || (event->position().toPoint() - m_pressPoint).manhattanLength()
            < QApplication::startDragDistance()) {
        QPushButton::mouseMoveEvent(event);
        return;
    }
    // A drag is no click: the button lets go before the drag runs.
    setDown(false);
    auto* drag = new QDrag(this);
    drag->setMimeData(dragData().release());
    drag->setPixmap(grab());
    // Returns only when the drag has ended; Qt then deletes the QDrag.
    drag->exec(Qt::CopyAction);
}

} // namespace tessaroy::views
