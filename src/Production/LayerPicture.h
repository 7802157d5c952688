// One layer as the compositor draws it: the layer value (place, size, rotation, opacity and the key
// settings in force, the key colour already taken from the bus chains) and what fills its box. A
// picture layer carries its premultiplied BGRA picture and a key that changes whenever the pixels do
// (0 when unknown: nothing is reused); a title layer is drawn from the title in its source; a layer
// whose source cannot be shown carries the text of its placeholder. A movie layer also carries its bus's
// effect chain, which runs on the boxed picture after the key. A plain value; any thread.
#pragma once

#include "Production/CompositedLayer.h"

#include "Effects/EffectChain.h"
#include "Platform/Gfx/Texture.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace tessaroy::production {

struct LayerPicture {
    CompositedLayer layer;
    platform::SharedTexture picture;
    std::uint64_t pictureKey = 0;
    std::optional<QString> placeholderText;
    effects::SharedEffectChain effects = nullptr;
};

} // namespace tessaroy::production
