// What a bus monitor does with the bus's effect chain: counts its effects, takes the first effect item
// of a drop onto the end of the chain (a new effect by its name, wherever it was dragged from), and
// offers "Clear Effects" and "View Effects" (the chain becomes the effect manager's chain under edit)
// while the chain holds effects. Member of the monitor, whose widget owns the two actions; the switcher
// and the effect manager must outlive it. Main thread only.
#pragma once

#include <QAction>
#include <QDragEnterEvent>
#include <QList>
#include <QMimeData>
#include <QString>

namespace tessaroy::effects {
class EffectManager;
}
namespace tessaroy::production {
class PreviewProgramManager;
}

namespace tessaroy::views {

class BusEffectTarget {
public:
    static inline const QString dropEffectText = QStringLiteral("Drop Effect Here");
    static inline const QString clearEffectsText = QStringLiteral("Clear Effects");
    static inline const QString viewEffectsText = QStringLiteral("View Effects");

    BusEffectTarget(production::PreviewProgramManager& switcher, effects::EffectManager& effectManager,
        bool isPreview, QObject* actionsParent);

    // Effects in the bus chain, enabled or not; 0 without a chain.
    int effectCount() const;
    static bool carriesEffect(const QMimeData& data);
    // False when the drop holds no effect item.
    bool dropEffects(const QMimeData& data);
    // Empty while the chain holds no effect.
    QList<QAction*> contextActions() const;
    // The context menu over `monitor` at a screen point; no menu while the chain holds no effect.
    void execContextMenu(QWidget* monitor, const QPoint& globalPos) const;
    // Accepts a drag that carries an effect; false for any other.
    static bool acceptDrag(QDragEnterEvent& event);

private:
    production::PreviewProgramManager& switcher_;
    effects::EffectManager& effectManager_;
    const bool isPreview_;
    QAction* clearEffects_;
    QAction* viewEffects_;
};

} // namespace tessaroy::views
