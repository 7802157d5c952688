// The class every effect derives from. A new effect has a fresh id, is enabled and has no parameters;
// a kind fills `parameters` in its constructor and overrides `encode`. The base effect itself does no
// work: it hands back its input. Threads and ownership as for `VideoEffect`.
#pragma once

#include "Effects/MainThreadDeleter.h"
#include "Effects/VideoEffect.h"

#include <memory>

namespace tessaroy::effects {

class BaseVideoEffect : public VideoEffect {
public:
    BaseVideoEffect(QString name, EffectCategory category, QString icon);

    void reset() override;

    platform::SharedTexture encode(const EffectRenderState& state, const platform::SharedTexture& input,
        const platform::SharedTexture& output, platform::CommandBuffer& commandBuffer,
        const platform::Device& device) const override;

    // `pooled` when given (whatever its size), else a new texture of the model's size and format that
    // shaders may read, write and render to; null when the device cannot make one.
    static platform::SharedTexture getOutputTexture(const platform::Texture& model,
        const platform::SharedTexture& pooled, const platform::Device& device);
};

using SharedBaseVideoEffect = std::shared_ptr<BaseVideoEffect>;

// How effects are made: chain snapshots on render threads may hold the last reference, and the effect
// must still be destroyed on the main thread.
template<class Kind, class... Arguments>
std::shared_ptr<Kind> makeEffect(Arguments&&... arguments)
{
    return makeMainThreadShared<Kind>(std::forward<Arguments>(arguments)...);
}

} // namespace tessaroy::effects
