// A two-way binding to the parameter stored in an effect under one key: reading gives the entry stored
// now, or the one captured when the binding was made once the key is gone; writing stores the whole
// parameter under the key, one published change of the effect. Plain value; main thread only.
#pragma once

#include "Effects/BaseVideoEffect.h"

namespace tessaroy::views {

struct EffectParameterBinding {
    effects::SharedBaseVideoEffect effect;
    QString key;
    effects::EffectParameter fallback;

    static EffectParameterBinding to(effects::SharedBaseVideoEffect effect, const QString& key)
    {
        const effects::EffectParameter captured = effect->parameters->value(key);
        return {std::move(effect), key, captured};
    }

    effects::EffectParameter get() const { return effect->parameters->value(key, fallback); }
    void set(const effects::EffectParameter& parameter) const
    {
        effects::EffectParameterTable table = effect->parameters.get();
        table.insert(key, parameter);
        effect->parameters = std::move(table);
    }
};

} // namespace tessaroy::views
