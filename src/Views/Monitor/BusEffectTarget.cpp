#include "Views/Monitor/BusEffectTarget.h"

#include "Effects/EffectDragItem.h"
#include "Effects/EffectManager.h"
#include "Production/PreviewProgramManager.h"

#include <QMenu>

namespace tessaroy::views {

BusEffectTarget::BusEffectTarget(production::PreviewProgramManager& switcher,
    effects::EffectManager& effectManager, bool isPreview, QObject* actionsParent)
    : switcher_(switcher)
    , effectManager_(effectManager)
    , isPreview_(isPreview)
    , clearEffects_(new QAction(clearEffectsText, actionsParent))
    , viewEffects_(new QAction(viewEffectsText, actionsParent))
{
    QObject::connect(clearEffects_, &QAction::triggered, actionsParent,
        [this] { isPreview_ ? switcher_.clearPreviewEffects() : switcher_.clearProgramEffects(); });
    QObject::connect(viewEffects_, &QAction::triggered, actionsParent, [this] {
        if (auto chain = isPreview_ ? switcher_.getPreviewEffectChain() : switcher_.getProgramEffectChain())
            effectManager_.selectedChain = chain;
    });
}

int BusEffectTarget::effectCount() const
{
    const auto chain = isPreview_ ? switcher_.getPreviewEffectChain() : switcher_.getProgramEffectChain();
    return chain ? int(chain->effects->size()) : 0;
}

bool BusEffectTarget::carriesEffect(const QMimeData& data)
{
    return data.hasFormat(QString::fromLatin1(effects::EffectDragItem::transferMimeType));
}

bool BusEffectTarget::dropEffects(const QMimeData& data)
{
    const auto item = effects::EffectDragItem::firstDecodable(
        {data.data(QString::fromLatin1(effects::EffectDragItem::transferMimeType))});
    if (!item)
        return false;
    isPreview_ ? switcher_.addEffectToPreview(item->effectType)
               : switcher_.addEffectToProgram(item->effectType);
    return true;
}

QList<QAction*> BusEffectTarget::contextActions() const
{
    if (effectCount() == 0)
        return {};
    return {clearEffects_, viewEffects_};
}

void BusEffectTarget::execContextMenu(QWidget* monitor, const QPoint& globalPos) const
{
    const QList<QAction*> actions = contextActions();
    if (actions.isEmpty())
        return;
    QMenu menu(monitor);
    menu.addActions(actions);
    menu.exec(globalPos);
}

bool BusEffectTarget::acceptDrag(QDragEnterEvent& event)
{
    if (!carriesEffect(*event.mimeData()))
        return false;
    event.acceptProposedAction();
    return true;
}

} // namespace tessaroy::views
