/*
 * Pulls pictures from a player's video output and publishes them with the bus's effects applied.
 * The puller calls frameAvailable(), which keeps the raw picture and runs processFrame();
 * effectCountChanged() runs the same step again on the kept picture. Each path through
 * processFrame() assigns processedFrame exactly once, falling back to the raw picture when no
 * effects can be applied.
 */
#include "Views/Monitor/EffectAwareVideoFrameObserver.h"

#include "Platform/Log/Console.h"
#include "Production/PreviewProgramManager.h"
#include "Production/UnifiedProductionManager.h"
#include "Views/Monitor/FrameObserverLog.h"

namespace tessaroy::views {

EffectAwareVideoFrameObserver::EffectAwareVideoFrameObserver(std::shared_ptr<platform::MediaPlayer> player,
    production::UnifiedProductionManager* productionManager, bool isPreview,
    video::DisplayLinkHub& displayLink)
    : player_(std::move(player))
    , productionManager_(productionManager)
    , observerId_(QUuid::createUuid())
    , isPreview_(isPreview)
    , puller_(
          player_->videoOutput(), this, [this](const QImage& picture) { frameAvailable(picture); },
          displayLink)
{
    const QString who = observerIdText(observerId_) + QStringLiteral(" (") + bus() + u')';
    platform::console(QStringLiteral("🎬 EffectAwareVideoFrameObserver: Created with ID: ")
        + observerIdText(observerId_) + QStringLiteral(" for ") + bus());
    platform::console(
        QStringLiteral("🎬 EffectAwareVideoFrameObserver ") + who + QStringLiteral(": Setting up observers"));
    statusSubscription_
        = logPlayerStatus(this, QStringLiteral("EffectAwareVideoFrameObserver"), bus(), player_);
    platform::console(QStringLiteral("✅ Effect-aware display link started successfully for observer ") + who);
}

EffectAwareVideoFrameObserver::~EffectAwareVideoFrameObserver()
{
    const QString who = observerIdText(observerId_) + QStringLiteral(" (") + bus() + u')';
    platform::console(QStringLiteral("🗑️ EffectAwareVideoFrameObserver ") + who
        + QStringLiteral(" is being deinitialized."));
    // Both sources are ended in the destructor's body, while the members are still alive, because
    // the puller's callback captures this object.
    statusSubscription_.cancel();
    puller_.stop();
    platform::console(QStringLiteral("🗑️ Effect-aware display link stopped for observer ") + who);
    platform::console(
        QStringLiteral("🗑️ EffectAwareVideoFrameObserver ") + who + QStringLiteral(" deinitialized."));
}

QString EffectAwareVideoFrameObserver::bus() const
{
    return isPreview_ ? QStringLiteral("PREVIEW") : QStringLiteral("PROGRAM");
}

void EffectAwareVideoFrameObserver::effectCountChanged(int count)
{
    platform::console(QStringLiteral("🎨 EffectAwareVideoFrameObserver (") + bus()
        + QStringLiteral("): Effect count changed to ") + QString::number(count));
    // Lets an effect change show on a still picture, without waiting for the player to deliver
    // another. The count given is only logged; processFrame() reads the chain itself.
    if (!rawFrame_.isNull())
        processFrame(rawFrame_);
}

void EffectAwareVideoFrameObserver::frameAvailable(const QImage& picture)
{
    // The unprocessed picture is what is kept, so a repeated run starts from it and effects do not
    // pile up on an earlier result.
    rawFrame_ = picture;
    processFrame(picture);
}

void EffectAwareVideoFrameObserver::processFrame(const QImage& picture)
{
    if (!productionManager_) {
        processedFrame = picture;
        return;
    }
    production::PreviewProgramManager& switcher = productionManager_->previewProgramManager();
    const effects::SharedEffectChain chain
        = isPreview_ ? switcher.getPreviewEffectChain() : switcher.getProgramEffectChain();
    // A bus without a chain counts as zero effects and takes the same path as an empty chain,
    // which skips the processing call.
    const qsizetype effectCount = chain ? qsizetype(chain->effects->size()) : 0;
    // Records the chain's size even when it is zero or the processing below gives no result.
    lastProcessedEffectCount_ = effectCount;
    if (effectCount == 0) {
        processedFrame = picture;
        return;
    }
    const QImage result = switcher.processImageWithEffects(picture,
        isPreview_ ? production::PreviewProgramManager::OutputType::preview
                   : production::PreviewProgramManager::OutputType::program);
    // A null result means the effects gave no picture; the raw one is shown so the view does not
    // go blank.
    if (result.isNull()) {
        processedFrame = picture;
        return;
    }
    processedFrame = result;
    platform::console(QStringLiteral("🎨 EffectAwareVideoFrameObserver (") + bus()
        + QStringLiteral("): Applied ") + QString::number(effectCount) + QStringLiteral(" effects to frame"));
}

} // namespace tessaroy::views
