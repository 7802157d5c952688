// A gated entry to a recorder that takes program pictures as BGRA textures and sound blocks, for
// whoever has the program as textures rather than through the program tap. The production manager
// makes one per recording connection from the connected sink, opens its gate and closes it at the
// disconnection; it hands it nothing itself. Implemented by the recording side; the appends may come
// from any thread and return at once, the gate is set on the main thread.
#pragma once

#include "Audio/AudioSampleBuffer.h"
#include "Platform/Gfx/Texture.h"
#include "Platform/Time/MediaTime.h"

namespace tessaroy::production {

class TextureRecordingSink {
public:
    virtual ~TextureRecordingSink() = default;

    virtual void setActive(bool active) = 0;
    virtual void appendVideoTexture(platform::SharedTexture texture, platform::MediaTime timestamp) = 0;
    virtual void appendAudio(audio::AudioSampleBuffer buffer) = 0;
};

} // namespace tessaroy::production
