/*
 * Writes a camera's id into the drag data as text and, on a drop, looks it up among the given
 * stage's cameras, so no pointer travels with the drag.
 */
#include "Views/Monitor/VirtualCameraDrag.h"

#include "Studio/VirtualStudioManager.h"

#include <algorithm>

namespace tessaroy::views {

std::unique_ptr<QMimeData> VirtualCameraDrag::encode(const studio::VirtualCamera& camera)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(QString::fromLatin1(mimeType), camera.id.toByteArray(QUuid::WithoutBraces));
    return data;
}

bool VirtualCameraDrag::carriesCamera(const QMimeData& data)
{
    return data.hasFormat(QString::fromLatin1(mimeType));
}

std::shared_ptr<studio::VirtualCamera> VirtualCameraDrag::decode(
    const QMimeData& data, const studio::VirtualStudioManager& stage)
{
    // Absent or malformed data also parses to a null id, so the one test below covers both before
    // the list is searched.
    const QUuid id = QUuid::fromString(QString::fromLatin1(data.data(QString::fromLatin1(mimeType))));
    if (id.isNull())
        return nullptr;
    const auto& cameras = stage.virtualCameras.get();
    const auto found = std::ranges::find_if(cameras, [&](const auto& camera) { return camera->id == id; });
    return found == cameras.end() ? nullptr : *found;
}

} // namespace tessaroy::views
