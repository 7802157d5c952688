/*
 * Sorts the stage's objects into sections by kind and hands them over again whenever the object
 * list or the camera list changes. Cameras come from their own list, the other three sections from
 * filtering studioObjects. Each section gets the same selection reference, so a row clicked in one
 * leaves what is picked in the others in place.
 */
#include "Views/StudioEditing/SceneOutliner.h"

#include "Views/StudioEditing/OutlinerSection.h"
#include "Views/StudioEditing/VirtualCameraOutlinerSection.h"

#include "Studio/VirtualStudioManager.h"

#include <QVBoxLayout>

namespace tessaroy::views {

namespace {

// Keeps the manager's order; an object whose kind is none of those asked for in refresh() appears
// in no section.
std::vector<std::shared_ptr<studio::StudioObject>> outlinerObjectsOfKind(
    const studio::VirtualStudioManager& manager, studio::StudioTool kind)
{
    std::vector<std::shared_ptr<studio::StudioObject>> objects;
    for (const auto& object : manager.studioObjects.get())
        if (object->type.get() == kind)
            objects.push_back(object);
    return objects;
}

} // namespace

SceneOutliner::SceneOutliner(studio::VirtualStudioManager& studioManager,
    platform::Published<std::set<QUuid>>& selectedObjects, QWidget* parent)
    : QWidget(parent)
    , m_studioManager(studioManager)
{
    setObjectName(QStringLiteral("sceneOutliner"));
    setAccessibleName(tr("Scene Outliner"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(8);
    m_walls = new OutlinerSection(tr("LED Walls"), "display", selectedObjects);
    m_cameras = new VirtualCameraOutlinerSection(selectedObjects);
    m_setPieces = new OutlinerSection(tr("Set Pieces"), "cube", selectedObjects);
    m_lights = new OutlinerSection(tr("Lighting"), "lightbulb", selectedObjects);
    // The element type is spelled out because the pointers are of two types, from which a braced
    // list deduces none. The order here is the order on screen.
    for (QWidget* section : std::initializer_list<QWidget*> {m_walls, m_cameras, m_setPieces, m_lights})
        column->addWidget(section);
    column->addStretch();
    m_subscriptions
        += m_studioManager.studioObjects.didChange.connect(this, [this](const auto&) { refresh(); });
    m_subscriptions
        += m_studioManager.virtualCameras.didChange.connect(this, [this](const auto&) { refresh(); });
    refresh();
}

// The notices' arguments are ignored: a change of either list refills all four sections from the
// manager.
void SceneOutliner::refresh()
{
    m_walls->setObjects(outlinerObjectsOfKind(m_studioManager, studio::StudioTool::ledWall));
    m_cameras->setCameras(m_studioManager.virtualCameras.get());
    m_setPieces->setObjects(outlinerObjectsOfKind(m_studioManager, studio::StudioTool::setPiece));
    m_lights->setObjects(outlinerObjectsOfKind(m_studioManager, studio::StudioTool::light));
}

} // namespace tessaroy::views
