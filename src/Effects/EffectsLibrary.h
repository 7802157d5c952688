// The ten built-in effects: one instance of each for the effect palette, lists by category, and new
// effects by exact display name. `registerBuiltInEffects()` puts the kinds into the shared effect
// registry and "chromaKeyKernel" into the kernel registry; the application calls it once at start-up.
// Owned by its user (the effect manager, a chain decoder); main thread.
#pragma once

#include "Effects/BaseVideoEffect.h"
#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"

#include <QList>
#include <QString>

namespace tessaroy::effects {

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

    static void registerBuiltInEffects();
};

} // namespace tessaroy::effects
