// What one run of an effect reads: its switch, its parameters and whatever else a kind of effect needs at
// render time (a keyer's background, for instance). The effect copies a new state on the main thread
// after each edit; a state never changes once made, so render threads read it without a lock while the
// user keeps editing.
#pragma once

#include "Effects/EffectParameter.h"

#include <memory>

namespace tessaroy::effects {

struct EffectRenderState {
    bool isEnabled = true;
    EffectParameterTable parameters;
    // Kind-specific render data, made by `VideoEffect::renderAttachment()`; immutable like the rest.
    std::shared_ptr<const void> attachment;

    // The parameter's value, or `fallback` when the effect has no parameter under `key`.
    float value(const QString& key, float fallback) const
    {
        const auto found = parameters.constFind(key);
        return found == parameters.cend() ? fallback : found->value;
    }

    template<class T>
    std::shared_ptr<const T> attachmentAs() const
    {
        return std::static_pointer_cast<const T>(attachment);
    }
};

using SharedEffectRenderState = std::shared_ptr<const EffectRenderState>;

} // namespace tessaroy::effects
