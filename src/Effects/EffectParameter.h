// One adjustable number of an effect: a label, the value in use, the limits and step editors offer, and
// the value `reset()` restores. Nothing keeps `value` inside `range`: effects use it as stored.
// Plain value type; copied into the render state of its effect, so any thread may read a copy.
#pragma once

#include <QMap>
#include <QString>

namespace tessaroy::effects {

struct EffectParameter {
    struct Range {
        float lowerBound = 0;
        float upperBound = 0;
    };

    QString name;
    float value = 0;
    Range range;
    float defaultValue = 0;
    float step = 0.01f;

    EffectParameter() = default;
    EffectParameter(QString name, float defaultValue, Range range, float step = 0.01f)
        : name(std::move(name))
        , value(defaultValue)
        , range(range)
        , defaultValue(defaultValue)
        , step(step)
    {
    }
};

// Parameters of one effect by their short key ("radius"); the key is not the label.
using EffectParameterTable = QMap<QString, EffectParameter>;

} // namespace tessaroy::effects
