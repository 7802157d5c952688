// The table of effect kinds by display name, through which the manager adds dropped effects, stored
// chains are rebuilt and chains duplicate their effects kind by kind. The shared registry holds the
// built-in kinds of the effects library from its first use on. Lookups are by exact display name
// (case-sensitive, no trimming). Process-wide; thread-safe.
#pragma once

#include "Effects/BaseVideoEffect.h"

#include <QList>
#include <QString>

#include <functional>
#include <mutex>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace tessaroy::effects {

class EffectRegistry {
public:
    using Factory = std::function<SharedBaseVideoEffect()>;

    static EffectRegistry& shared();

    // A kind made with its default name, category and icon; replaces a kind of the same display name.
    template<class Kind>
    void add(QString displayName)
    {
        add(std::move(displayName), typeid(Kind), [] { return makeEffect<Kind>(); });
    }
    void add(QString displayName, std::type_index kind, Factory factory);

    // A new effect whose display name is `displayName`, or null.
    SharedBaseVideoEffect createEffect(const QString& displayName) const;
    // A new effect of the same kind as `effect` at its defaults, or null for a kind not registered.
    SharedBaseVideoEffect createEffectLike(const BaseVideoEffect& effect) const;
    // In the order of registration.
    QList<QString> displayNames() const;

private:
    struct Kind {
        QString displayName;
        std::type_index type;
        Factory factory;
    };

    mutable std::mutex mutex_;
    std::vector<Kind> kinds_;
};

} // namespace tessaroy::effects
