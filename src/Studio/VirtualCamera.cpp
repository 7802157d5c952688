#include "Studio/VirtualCamera.h"

namespace tessaroy::studio {

VirtualCamera::VirtualCamera(QString name, QVector3D position)
    : name(this, std::move(name))
    , position(this, position)
{
}

} // namespace tessaroy::studio
