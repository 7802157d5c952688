/*
 * Keeps effect chains in a table by source id and runs them on textures. Each way of applying a
 * chain goes through `encodeEffects`, which takes a snapshot under the table's lock and encodes it
 * after letting the lock go. The forms without a caller's buffer encode on one from the manager's
 * queue, then pass buffer and result to one of three finishers that commit it and deliver the
 * result. Previews share those finishers but encode a test pattern and a single effect instead of
 * a chain.
 */
#include "Effects/EffectManager.h"

#include "Effects/EffectRegistry.h"
#include "Platform/Gfx/CommandBufferCompletion.h"
#include "Platform/Log/Console.h"

#include <array>
#include <cmath>

namespace tessaroy::effects {

namespace {

// Largest accepted preview side in pixels, compared after truncation, so 16384.9 passes as 16384
// and 16385 does not.
constexpr double maximumPreviewSide = 16384;

void addLine(const QString& what, const QString& sourceID)
{
    platform::console(QStringLiteral("✨ Added ") + what + QStringLiteral(" effect to source ") + sourceID);
}

} // namespace

// Checks the device and then its queue, so the constructor can rely on both being non-null. Plain
// `new` is needed because the constructor is private and `std::make_unique` could not call it.
std::expected<std::unique_ptr<EffectManager>, GraphicsInitializationError> EffectManager::make(
    std::shared_ptr<platform::Device> device)
{
    if (!device)
        return std::unexpected(GraphicsInitializationError::deviceUnavailable);
    std::shared_ptr<platform::CommandQueue> queue = device->makeCommandQueue();
    if (!queue)
        return std::unexpected(GraphicsInitializationError::commandQueueUnavailable);
    return std::unique_ptr<EffectManager>(new EffectManager(std::move(device), std::move(queue)));
}

// The pool is built from `device_`, not from the parameter, which has been moved from by then;
// this relies on `device_` being declared before `texturePool_`, since members are initialised in
// declaration order.
EffectManager::EffectManager(
    std::shared_ptr<platform::Device> device, std::shared_ptr<platform::CommandQueue> queue)
    : selectedChain(this, nullptr)
    , presetChains(this, {})
    , device_(std::move(device))
    , commandQueue_(std::move(queue))
    , texturePool_(device_)
{
    loadPresetChains();
    setupPreviewProgramChains();
}

// The map is copied but its chains are shared: editing a chain found in the copy edits the
// manager's chain, while later insertions and removals do not show in the copy.
std::map<QString, SharedEffectChain> EffectManager::effectChains() const
{
    std::lock_guard lock(effectChainsLock_);
    return effectChains_;
}

SharedEffectChain EffectManager::getEffectChain(const QString& sourceID) const
{
    std::lock_guard lock(effectChainsLock_);
    const auto found = effectChains_.find(sourceID);
    return found == effectChains_.end() ? nullptr : found->second;
}

SharedEffectChain EffectManager::createEffectChain(const QString& sourceID, const QString& name)
{
    auto chain = EffectChain::make(name);
    std::lock_guard lock(effectChainsLock_);
    effectChains_[sourceID] = chain;
    return chain;
}

void EffectManager::removeEffectChain(const QString& sourceID)
{
    // Holds the chain past the locked block, so that if this is its last reference it is destroyed
    // after the lock is released. It stays null when the key has no chain.
    SharedEffectChain removed;
    {
        std::lock_guard lock(effectChainsLock_);
        if (const auto found = effectChains_.find(sourceID); found != effectChains_.end()) {
            removed = found->second;
            effectChains_.erase(found);
        }
    }
    // Chains are compared by id, with nullopt for no chain: removing an unknown key gives nullopt,
    // which never equals the id of a selected chain, so the selection stays.
    const auto idOf
        = [](const SharedEffectChain& chain) { return chain ? std::optional(chain->id()) : std::nullopt; };
    if (idOf(selectedChain.get()) == idOf(removed))
        selectedChain = nullptr;
}

void EffectManager::addEffectToChain(const QString& effectType, const QString& sourceID)
{
    SharedBaseVideoEffect effect = EffectRegistry::shared().createEffect(effectType);
    if (!effect)
        return;
    addEffectToChain(std::move(effect), sourceID);
}

void EffectManager::addEffectToChain(SharedBaseVideoEffect effect, const QString& sourceID)
{
    if (!effect)
        return;
    SharedEffectChain chain = getEffectChain(sourceID);
    if (!chain)
        chain = createEffectChain(sourceID, QStringLiteral("Effects"));
    const QString effectName = effect->name;
    chain->addEffect(std::move(effect));
    addLine(effectName, sourceID);
}

// Shared path of the four bus forms. A null effect returns before anything is logged; otherwise
// two lines appear, one from `addEffectToChain` and one with the bus's own wording.
void EffectManager::addEffectToBus(SharedBaseVideoEffect effect, const char* sourceID, const char* addedTail)
{
    if (!effect)
        return;
    const QString effectName = effect->name;
    addEffectToChain(std::move(effect), QString::fromLatin1(sourceID));
    platform::console(QStringLiteral("✨ Added ") + effectName + QString::fromUtf8(addedTail));
}

void EffectManager::addEffectToPreview(const QString& effectType)
{
    addEffectToBus(
        EffectRegistry::shared().createEffect(effectType), previewSourceID, " effect to Preview output");
}

void EffectManager::addEffectToProgram(const QString& effectType)
{
    addEffectToBus(
        EffectRegistry::shared().createEffect(effectType), programSourceID, " effect to Program output");
}

void EffectManager::addEffectToPreview(SharedBaseVideoEffect effect)
{
    addEffectToBus(std::move(effect), previewSourceID, " effect to Preview output");
}

void EffectManager::addEffectToProgram(SharedBaseVideoEffect effect)
{
    addEffectToBus(std::move(effect), programSourceID, " effect to Program output");
}

void EffectManager::clearBus(const char* sourceID, const char* clearedLine)
{
    if (SharedEffectChain chain = getEffectChain(QString::fromLatin1(sourceID)))
        chain->removeAllEffects();
    platform::console(std::string_view(clearedLine));
}

void EffectManager::clearPreviewEffects()
{
    clearBus(previewSourceID, "🧹 Cleared all Preview effects");
}

void EffectManager::clearProgramEffects()
{
    clearBus(programSourceID, "🧹 Cleared all Program effects");
}

// `overwrite` is read only when the source has no chain: with a source, the destination is
// replaced whatever its value. After a replacement, holders of the previous destination chain keep
// that old object, unlike in the clearing branch, which edits the chain they hold.
void EffectManager::cloneChain(const QString& sourceID, const QString& destinationID, bool overwrite)
{
    if (SharedEffectChain source = getEffectChain(sourceID)) {
        SharedEffectChain copy = source->duplicate();
        if (destinationID == QLatin1String(programSourceID))
            copy->name = QStringLiteral("Program Effects");
        else if (destinationID == QLatin1String(previewSourceID))
            copy->name = QStringLiteral("Preview Effects");
        const std::size_t effectCount = copy->effects->size();
        {
            std::lock_guard lock(effectChainsLock_);
            effectChains_[destinationID] = std::move(copy);
        }
        platform::console(QStringLiteral("✨ Cloned effect chain from %1 to %2 with %3 effects")
                              .arg(sourceID, destinationID, QString::number(effectCount)));
        return;
    }
    if (!overwrite)
        return;
    {
        std::lock_guard lock(effectChainsLock_);
        if (const auto found = effectChains_.find(destinationID); found != effectChains_.end()) {
            // In place, so holders of the chain see it empty; the revision is left as it was.
            found->second->effects = EffectChain::EffectList {};
            found->second->objectWillChange.emit();
        }
    }
    platform::console(QStringLiteral("✨ Cleared chain for ") + destinationID
        + QStringLiteral(" (no source chain to clone)"));
}

void EffectManager::copyPreviewEffectsToProgram(bool overwrite)
{
    cloneChain(previewSourceID, programSourceID, overwrite);
}

SharedEffectChain EffectManager::duplicateChain(const EffectChain& chain)
{
    SharedEffectChain copy = chain.duplicate();
    std::vector<SharedEffectChain> list = presetChains;
    list.push_back(copy);
    presetChains = std::move(list);
    return copy;
}

void EffectManager::applyPreset(const EffectChain& preset, const QString& sourceID)
{
    // The table and the selection get the same copy, so edits made through the selection reach the
    // chain this source renders with.
    SharedEffectChain copy = preset.duplicate();
    copy->name = QStringLiteral("Applied: ") + preset.name.get();
    {
        std::lock_guard lock(effectChainsLock_);
        effectChains_[sourceID] = copy;
    }
    selectedChain = copy;
    platform::console(
        QStringLiteral("🎨 Applied preset '") + preset.name.get() + QStringLiteral("' to source ") + sourceID);
}

platform::SharedTexture EffectManager::encodeEffects(
    const platform::SharedTexture& input, const QString& sourceID, platform::CommandBuffer& commandBuffer)
{
    // Only the snapshot leaves the lock: a render thread never holds the chain itself, so it can never
    // be the one that lets go of it last.
    SharedEffectChainSnapshot snapshot;
    {
        std::lock_guard lock(effectChainsLock_);
        if (const auto found = effectChains_.find(sourceID); found != effectChains_.end())
            snapshot = found->second->snapshot();
    }
    if (!snapshot)
        return input;
    // Runs after the lock is released, so encoding a long chain does not hold up other threads
    // waiting for the table.
    platform::SharedTexture result = snapshot->apply(input, commandBuffer, *device_, &texturePool_);
    return result ? result : input;
}

platform::SharedTexture EffectManager::applyPreviewEffects(
    const platform::SharedTexture& input, platform::CommandBuffer& commandBuffer)
{
    return encodeEffects(input, previewSourceID, commandBuffer);
}

platform::SharedTexture EffectManager::applyProgramEffects(
    const platform::SharedTexture& input, platform::CommandBuffer& commandBuffer)
{
    return encodeEffects(input, programSourceID, commandBuffer);
}

// Nothing is committed here, so the encoded work runs only once the caller passes the value to one
// of the finishers.
std::optional<EffectManager::Encoded> EffectManager::encodeOnOwnBuffer(
    const platform::SharedTexture& input, const QString& sourceID)
{
    platform::SharedCommandBuffer buffer = commandQueue_->makeCommandBuffer();
    if (!buffer)
        return std::nullopt;
    platform::SharedTexture result = encodeEffects(input, sourceID, *buffer);
    return Encoded {std::move(buffer), std::move(result)};
}

platform::SharedTexture EffectManager::finishBlocking(const Encoded& encoded)
{
    (void)encoded.commandBuffer->commit();
    encoded.commandBuffer->waitUntilCompleted();
    return encoded.result;
}

void EffectManager::finishWithCompletion(const Encoded& encoded, Completion completion)
{
    // The handler is added before the commit so that work finishing at once cannot slip past it.
    // It holds its own reference to the result, keeping the texture alive until the callback has
    // run.
    encoded.commandBuffer->addCompletedHandler([result = encoded.result, completion = std::move(completion)](
                                                   const platform::CommandBuffer&) { completion(result); });
    (void)encoded.commandBuffer->commit();
}

// Takes `encoded` by value so the coroutine frame owns the buffer and the texture across the wait.
// Being static, it touches no manager members after resuming, which lets the manager be destroyed
// meanwhile.
QCoro::Task<platform::SharedTexture> EffectManager::finishAsync(Encoded encoded)
{
    (void)encoded.commandBuffer->commit();
    // Named rather than made in the co_await: GCC 12 destroys a temporary there twice.
    platform::CommandBufferCompletion completion(encoded.commandBuffer);
    co_await completion;
    co_return encoded.result;
}

platform::SharedTexture EffectManager::applyPreviewEffects(const platform::SharedTexture& input)
{
    auto encoded = encodeOnOwnBuffer(input, previewSourceID);
    // Without a command buffer the caller gets its input back unprocessed, so the picture still
    // goes on.
    return encoded ? finishBlocking(*encoded) : input;
}

platform::SharedTexture EffectManager::applyProgramEffects(const platform::SharedTexture& input)
{
    auto encoded = encodeOnOwnBuffer(input, programSourceID);
    return encoded ? finishBlocking(*encoded) : input;
}

// When no buffer can be had, `completion` runs at once on the calling thread with the unprocessed
// input; otherwise it runs later on the queue's thread. Callers must cope with both.
void EffectManager::applyPreviewEffects(const platform::SharedTexture& input, Completion completion)
{
    auto encoded = encodeOnOwnBuffer(input, previewSourceID);
    if (!encoded)
        return completion(input);
    finishWithCompletion(*encoded, std::move(completion));
}

void EffectManager::applyProgramEffects(const platform::SharedTexture& input, Completion completion)
{
    auto encoded = encodeOnOwnBuffer(input, programSourceID);
    if (!encoded)
        return completion(input);
    finishWithCompletion(*encoded, std::move(completion));
}

// Members are used only before the first wait: a `QCoro::Task` starts running at the call, so the
// chain is encoded before control returns to the caller. A use of `this` after the `co_await`
// would break callers that outlive the manager.
QCoro::Task<platform::SharedTexture> EffectManager::applyAsync(
    platform::SharedTexture input, QString sourceID)
{
    std::optional<Encoded> encoded = encodeOnOwnBuffer(input, sourceID);
    if (!encoded)
        co_return input;
    co_return co_await finishAsync(std::move(*encoded));
}

QCoro::Task<platform::SharedTexture> EffectManager::applyPreviewEffectsAsync(platform::SharedTexture input)
{
    return applyAsync(std::move(input), previewSourceID);
}

QCoro::Task<platform::SharedTexture> EffectManager::applyProgramEffectsAsync(platform::SharedTexture input)
{
    return applyAsync(std::move(input), programSourceID);
}

std::optional<EffectManager::Encoded> EffectManager::encodePreview(const VideoEffect& effect, QSizeF size)
{
    // Truncation comes first, so 1920.7 becomes 1920, while 0.9 becomes 0 and is refused. The
    // range check must precede the conversions to `int`, which are undefined for NaN, infinities
    // and values out of range.
    const double width = std::trunc(size.width());
    const double height = std::trunc(size.height());
    if (!std::isfinite(width) || !std::isfinite(height) || width < 1 || height < 1
        || width > maximumPreviewSide || height > maximumPreviewSide)
        return std::nullopt;
    platform::TextureDescriptor descriptor;
    descriptor.width = int(width);
    descriptor.height = int(height);
    descriptor.pixelFormat = platform::PixelFormat::bgra8Unorm;
    descriptor.usage = platform::TextureUsage::shaderRead | platform::TextureUsage::shaderWrite;
    auto texture = device_->makeTexture(descriptor);
    if (!texture)
        return std::nullopt;
    platform::SharedCommandBuffer buffer = commandQueue_->makeCommandBuffer();
    if (!buffer)
        return std::nullopt;
    // The pattern is encoded ahead of the effect on the same buffer, so the bars are drawn before
    // the effect reads them.
    generateTestPattern(*texture, *buffer);
    platform::SharedTexture result = effect.apply(*texture, *buffer, *device_);
    return Encoded {std::move(buffer), std::move(result)};
}

platform::SharedTexture EffectManager::generatePreviewTexture(const VideoEffect& effect, QSizeF size)
{
    auto encoded = encodePreview(effect, size);
    return encoded ? finishBlocking(*encoded) : nullptr;
}

void EffectManager::generatePreviewTexture(const VideoEffect& effect, QSizeF size, Completion completion)
{
    auto encoded = encodePreview(effect, size);
    // There is no input to fall back on here, so a failure is reported as a null texture, at once
    // and on the calling thread.
    if (!encoded)
        return completion(nullptr);
    finishWithCompletion(*encoded, std::move(completion));
}

// `effect` is a reference, so it must not be touched after the `co_await`, when the caller's
// object may be gone.
QCoro::Task<platform::SharedTexture> EffectManager::generatePreviewTextureAsync(
    const VideoEffect& effect, QSizeF size)
{
    std::optional<Encoded> encoded = encodePreview(effect, size);
    if (!encoded)
        co_return platform::SharedTexture {};
    co_return co_await finishAsync(std::move(*encoded));
}

void EffectManager::generateTestPattern(
    const platform::SharedTexture& texture, platform::CommandBuffer& commandBuffer)
{
    // Seven opaque colour bars, so an effect preview shows what the effect does to known colours.
    commandBuffer.encode([texture]() -> std::expected<void, platform::GfxError> {
        static constexpr std::array<std::array<std::uint8_t, 4>, 7> bars = {{
            {255, 255, 255, 255}, // white (B, G, R, A)
            {0, 255, 255, 255}, // yellow
            {255, 255, 0, 255}, // cyan
            {0, 255, 0, 255}, // green
            {255, 0, 255, 255}, // magenta
            {0, 0, 255, 255}, // red
            {255, 0, 0, 255}, // blue
        }};
        const int width = texture->width();
        for (int y = 0; y < texture->height(); ++y) {
            std::uint8_t* row = texture->mutableRow(y);
            for (int x = 0; x < width; ++x) {
                // Scales x to a bar number from 0 to 6. At width 1920, x 274 gives 1918 / 1920 = 0
                // and x 275 gives 1925 / 1920 = 1; the last x, 1919, gives 13433 / 1920 = 6.
                // Widths below 7 leave some bars out.
                const auto& bar = bars[std::size_t(x) * bars.size() / std::size_t(width)];
                std::copy(bar.begin(), bar.end(), row + 4 * x);
            }
        }
        return {};
    });
}

void EffectManager::setupPreviewProgramChains()
{
    auto preview = EffectChain::make(QStringLiteral("Preview Effects"));
    auto program = EffectChain::make(QStringLiteral("Program Effects"));
    {
        std::lock_guard lock(effectChainsLock_);
        effectChains_[previewSourceID] = std::move(preview);
        effectChains_[programSourceID] = std::move(program);
    }
    platform::console(std::string_view("✨ Created default effect chains for Preview and Program outputs"));
}

// Builds each preset by creating its steps through the registry in the listed order. "Dramatic
// B&W", for example, becomes a chain with one "Black & White" effect whose contrast is set to 1.5;
// a step with an empty value list keeps the parameters its effect was created with.
void EffectManager::loadPresetChains()
{
    struct Step {
        const char* effectType;
        std::vector<std::pair<const char*, float>> values;
    };
    struct PresetChain {
        const char* name;
        std::vector<Step> steps;
    };
    const std::vector<PresetChain> presets = {
        {"Vintage Film",
            {{"Vintage Film", {}}, {"Color Adjustment", {{"contrast", 1.2f}, {"saturation", 0.8f}}}}},
        {"Dramatic B&W", {{"Black & White", {{"contrast", 1.5f}}}}},
        {"Cinematic",
            {{"Color Adjustment", {{"contrast", 1.3f}, {"saturation", 1.1f}, {"brightness", -0.1f}}},
                {"Chromatic Aberration", {}}}},
        {"Glitch Art", {{"Digital Glitch", {}}, {"Chromatic Aberration", {}}}},
    };
    for (const PresetChain& preset : presets) {
        auto chain = EffectChain::make(QString::fromUtf8(preset.name));
        for (const Step& step : preset.steps) {
            SharedBaseVideoEffect effect
                = EffectRegistry::shared().createEffect(QString::fromUtf8(step.effectType));
            // A type the registry cannot make is skipped and the remaining steps are still added,
            // so a preset may end up shorter than its table entry.
            if (!effect)
                continue;
            for (const auto& [key, value] : step.values)
                effect->setParameterValue(QString::fromLatin1(key), value);
            chain->addEffect(std::move(effect));
        }
        std::vector<SharedEffectChain> list = presetChains;
        list.push_back(std::move(chain));
        presetChains = std::move(list);
    }
}

} // namespace tessaroy::effects
