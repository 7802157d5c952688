// One frame travelling into a frame stream: the texture, its presentation time, its size and the
// source it was submitted for. A plain value; any thread.
#pragma once

#include "Platform/Gfx/Texture.h"
#include "Platform/Time/MediaTime.h"

#include <QSizeF>
#include <QString>

namespace tessaroy::audio {

struct TextureWrapper {
    TextureWrapper(platform::SharedTexture frameTexture, platform::MediaTime frameTimestamp, QString sourceID)
        : texture(std::move(frameTexture))
        , timestamp(frameTimestamp)
        , size(texture->width(), texture->height())
        , identifier(std::move(sourceID))
    {
    }

    platform::SharedTexture texture;
    platform::MediaTime timestamp;
    QSizeF size;
    QString identifier;
};

} // namespace tessaroy::audio
