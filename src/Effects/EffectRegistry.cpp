#include "Effects/EffectRegistry.h"

#include "Effects/EffectsLibrary.h"

namespace tessaroy::effects {

EffectRegistry& EffectRegistry::shared()
{
    static EffectRegistry registry;
    static std::once_flag builtIns;
    // Filled before anyone can look a kind up, so no caller depends on a start-up step.
    std::call_once(builtIns, [] { EffectsLibrary::addBuiltInEffects(registry); });
    return registry;
}

void EffectRegistry::add(QString displayName, std::type_index kind, Factory factory)
{
    std::lock_guard lock(mutex_);
    for (Kind& existing : kinds_) {
        if (existing.displayName == displayName) {
            existing = Kind {std::move(displayName), kind, std::move(factory)};
            return;
        }
    }
    kinds_.push_back(Kind {std::move(displayName), kind, std::move(factory)});
}

SharedBaseVideoEffect EffectRegistry::createEffect(const QString& displayName) const
{
    Factory factory;
    {
        std::lock_guard lock(mutex_);
        const auto found = std::find_if(
            kinds_.begin(), kinds_.end(), [&](const Kind& kind) { return kind.displayName == displayName; });
        if (found == kinds_.end())
            return nullptr;
        factory = found->factory;
    }
    // Made outside the lock: a constructor may itself consult the registry.
    return factory();
}

SharedBaseVideoEffect EffectRegistry::createEffectLike(const BaseVideoEffect& effect) const
{
    const std::type_index type = typeid(effect);
    Factory factory;
    {
        std::lock_guard lock(mutex_);
        const auto found
            = std::find_if(kinds_.begin(), kinds_.end(), [&](const Kind& kind) { return kind.type == type; });
        if (found == kinds_.end())
            return nullptr;
        factory = found->factory;
    }
    return factory();
}

QList<QString> EffectRegistry::displayNames() const
{
    std::lock_guard lock(mutex_);
    QList<QString> names;
    for (const Kind& kind : kinds_)
        names.append(kind.displayName);
    return names;
}

} // namespace tessaroy::effects
