// One effect chain as a panel of its own: a header with the chain's name, its enable button and a
// button that files a copy among the effect manager's preset chains; a list of parameter cards, one per
// effect, reordered by dragging a card onto another (the dragged effect lands just before it) and
// offering "Duplicate" and "Remove"; and a zone that adds a new effect when the exact display name of
// one is dropped on it. Every change goes through the chain's own operations, so each effect stays
// watched and the renderers see its edits. Main thread only.
#pragma once

#include "Views/Effects/EffectRowDrag.h"

#include "Effects/EffectManager.h"
#include "Platform/Observe/SubscriptionBag.h"
#include "Platform/Ui/ScreenColorSampler.h"

#include <QWidget>

#include <map>

class QLabel;
class QMenu;
class QToolButton;
class QVBoxLayout;

namespace tessaroy::views {

class EffectParameterPanel;

class EffectChainPanel final : public QWidget {
    Q_OBJECT
public:
    EffectChainPanel(effects::SharedEffectChain chain, effects::EffectManager& effectManager,
        platform::ScreenColorSampler& colorSampler, QWidget* parent = nullptr);

    void duplicateChain();
    // Inserts a copy right after the effect at `position`; nothing outside the list.
    void duplicateEffect(qsizetype position);
    // The payload of dragging the card at `position`.
    std::unique_ptr<QMimeData> rowDragData(qsizetype position) const;
    // A drop on the card at `targetIndex`: moves the dragged effect of this chain before it. False for
    // anything that is no row of this chain.
    bool dropOnRow(const QMimeData* data, qsizetype targetIndex);
    // A drop on the zone: one new effect per payload that is exactly an effect's display name.
    bool dropOnZone(const QMimeData* data);
    QMenu* rowMenu(qsizetype position);
    std::vector<EffectParameterPanel*> cards() const;
    QToolButton* enableButton() const { return enable_; }
    QToolButton* duplicateChainButton() const { return duplicateChain_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showHeader();
    void showCards();
    qsizetype positionOfCard(const QObject* card) const;

    effects::SharedEffectChain chain_;
    effects::EffectManager& effectManager_;
    platform::ScreenColorSampler& colorSampler_;
    QLabel* name_;
    QToolButton* enable_;
    QToolButton* duplicateChain_;
    QVBoxLayout* cardsColumn_;
    QWidget* dropZone_;
    QMenu* menu_;
    std::map<QUuid, EffectParameterPanel*> cards_;
    QPoint pressPosition_;
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
