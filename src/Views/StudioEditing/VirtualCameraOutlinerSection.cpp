/*
 * Turns a list of cameras into outliner entries and hands them to the base section.
 */
#include "Views/StudioEditing/VirtualCameraOutlinerSection.h"

#include "Views/StudioEditing/VirtualCameraRow.h"

#include "Studio/VirtualCamera.h"

namespace tessaroy::views {

VirtualCameraOutlinerSection::VirtualCameraOutlinerSection(Selection& selectedObjects, QWidget* parent)
    : OutlinerSection(tr("Virtual Cameras"), "camera", selectedObjects, parent)
{
    setObjectName(QStringLiteral("virtualCameraOutlinerSection"));
}

void VirtualCameraOutlinerSection::setCameras(
    const std::vector<std::shared_ptr<studio::VirtualCamera>>& cameras)
{
    std::vector<Entry> entries;
    // Each entry pairs the camera's id with a function that makes its row when called. The
    // function holds the shared pointer by value, so it does not depend on the caller's vector.
    for (const auto& camera : cameras)
        entries.push_back(
            {camera->id, [camera](bool isSelected, std::function<void()> onSelect) -> OutlinerRow* {
                 return new VirtualCameraRow(camera, isSelected, std::move(onSelect));
             }});
    setEntries(std::move(entries));
}

} // namespace tessaroy::views
