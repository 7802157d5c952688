// Position, size, rotation and scale of a timeline layer. A plain value; any thread.
#pragma once

#include "Platform/Json/JsonCodec.h"

namespace tessaroy::project {

struct LayerTransform {
    double x = 0;
    double y = 0;
    double width = 1920;
    double height = 1080;
    double rotation = 0;
    double scaleX = 1;
    double scaleY = 1;

    bool operator==(const LayerTransform&) const = default;

    static constexpr auto jsonFields()
    {
        using platform::jsonField;
        return std::tuple {jsonField("x", &LayerTransform::x), jsonField("y", &LayerTransform::y),
            jsonField("width", &LayerTransform::width), jsonField("height", &LayerTransform::height),
            jsonField("rotation", &LayerTransform::rotation), jsonField("scaleX", &LayerTransform::scaleX),
            jsonField("scaleY", &LayerTransform::scaleY)};
    }
};

} // namespace tessaroy::project
