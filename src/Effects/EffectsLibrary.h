// The ten built-in effects: one instance of each for the effect palette, lists by category, and new
// effects by exact display name. The shared effect registry holds the kinds (and the kernel registry
// "chromaKeyKernel") from its first use on, so no caller ever finds it empty.
// Owned by its user (the effect manager, a chain decoder); main thread.
#pragma once

#include "Effects/BaseVideoEffect.h"
#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"

#include <QList>
#include <QString>

namespace tessaroy::effects {

class EffectRegistry;

class EffectsLibrary : public platform::ObservableObject {
public:
    EffectsLibrary();

    platform::Published<QList<SharedBaseVideoEffect>> availableEffects;

    // Ten new instances in library order, stored with one write.
    void loadEffects();
    // The library's own instances of `category`, in library order.
    QList<SharedBaseVideoEffect> effects(EffectCategory category) const;
    // A new effect for one of the ten display names (exact, case-sensitive), else null.
    static SharedBaseVideoEffect createEffect(const QString& displayName);
    // The ten display names in library order.
    static QList<QString> displayNames();

    // Puts the kinds back into the shared registry, replacing kinds registered under their names.
    static void registerBuiltInEffects();
    // The kinds and "chromaKeyKernel" into `registry`; the shared registry does this on its first use.
    static void addBuiltInEffects(EffectRegistry& registry);
};

} // namespace tessaroy::effects
