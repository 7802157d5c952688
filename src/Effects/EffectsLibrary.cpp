#include "Effects/EffectsLibrary.h"

#include "Effects/BlackWhiteEffect.h"
#include "Effects/BlurEffect.h"
#include "Effects/ChromaKeyEffect.h"
#include "Effects/ChromaKeyKernel.h"
#include "Effects/ChromaticAberrationEffect.h"
#include "Effects/ColorAdjustmentEffect.h"
#include "Effects/EdgeDetectionEffect.h"
#include "Effects/EffectRegistry.h"
#include "Effects/GlitchEffect.h"
#include "Effects/PixelateEffect.h"
#include "Effects/SharpenEffect.h"
#include "Effects/VintageEffect.h"

#include <array>
#include <functional>
#include <memory>
#include <typeindex>

namespace tessaroy::effects {

namespace {

struct Kind {
    const char* displayName;
    std::type_index type;
    SharedBaseVideoEffect (*make)();
};

template<class Effect>
Kind kind()
{
    return {Effect::displayName, typeid(Effect), [] { return SharedBaseVideoEffect(makeEffect<Effect>()); }};
}

// Library order.
const std::array<Kind, 10>& kinds()
{
    static const std::array<Kind, 10> table {kind<BlurEffect>(), kind<SharpenEffect>(),
        kind<ColorAdjustmentEffect>(), kind<BlackWhiteEffect>(), kind<VintageEffect>(),
        kind<ChromaticAberrationEffect>(), kind<PixelateEffect>(), kind<GlitchEffect>(),
        kind<EdgeDetectionEffect>(), kind<ChromaKeyEffect>()};
    return table;
}

} // namespace

EffectsLibrary::EffectsLibrary()
    : availableEffects(this)
{
    // The shared registry registers the keyer's kernel with the kinds, before any effect is made.
    EffectRegistry::shared();
    loadEffects();
}

void EffectsLibrary::loadEffects()
{
    QList<SharedBaseVideoEffect> made;
    for (const Kind& entry : kinds())
        made.append(entry.make());
    availableEffects = std::move(made);
}

QList<SharedBaseVideoEffect> EffectsLibrary::effects(EffectCategory category) const
{
    QList<SharedBaseVideoEffect> found;
    for (const SharedBaseVideoEffect& effect : availableEffects.get())
        if (effect->category.get() == category)
            found.append(effect);
    return found;
}

SharedBaseVideoEffect EffectsLibrary::createEffect(const QString& displayName)
{
    EffectRegistry::shared();
    for (const Kind& entry : kinds())
        if (displayName == QLatin1String(entry.displayName))
            return entry.make();
    return nullptr;
}

QList<QString> EffectsLibrary::displayNames()
{
    QList<QString> names;
    for (const Kind& entry : kinds())
        names.append(QString::fromLatin1(entry.displayName));
    return names;
}

void EffectsLibrary::registerBuiltInEffects()
{
    addBuiltInEffects(EffectRegistry::shared());
}

void EffectsLibrary::addBuiltInEffects(EffectRegistry& registry)
{
    for (const Kind& entry : kinds())
        registry.add(entry.displayName, entry.type, entry.make);
    ChromaKeyKernel::registerKernel();
}

} // namespace tessaroy::effects
