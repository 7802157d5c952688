// The effect chains of a production: one per bus under "preview_output" and "program_output", more under
// any key a caller chooses (source ids), the built-in preset chains and the chain being edited. Adds
// effects by display name (through the effect registry), copies the preview chain over the program
// chain on TAKE, and runs a key's chain on a texture, on the caller's command buffer or on one of its
// own, waiting by blocking, by callback or in a coroutine. It also renders one effect over a test pattern
// for previews, and keeps the library of available effects for the effect panels.
//
// Threads: the chain table is guarded by a lock and may be read from any thread; `encodeEffects` and
// the apply forms run on render threads and read only chain snapshots. Chain edits, the published
// fields and the preset chains belong to the main thread. Completion callbacks run on the thread of the
// manager's command queue; the coroutine forms go on on their caller's thread. Owned by its production
// manager, which makes it on the main thread.
#pragma once

#include "Effects/BaseVideoEffect.h"
#include "Effects/EffectChain.h"
#include "Effects/EffectsLibrary.h"
#include "Effects/GraphicsInitializationError.h"
#include "Platform/Gfx/CommandBuffer.h"
#include "Platform/Gfx/CommandQueue.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/EffectTexturePool.h"
#include "Platform/Gfx/Texture.h"
#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"
#include "Platform/Runtime/Task.h"

#include <QSizeF>
#include <QString>

#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace tessaroy::effects {

class EffectManager : public platform::ObservableObject {
public:
    static constexpr const char* previewSourceID = "preview_output";
    static constexpr const char* programSourceID = "program_output";

    using Completion = std::function<void(platform::SharedTexture)>;

    // Both bus chains empty, named "Preview Effects" and "Program Effects"; the four preset chains.
    static std::expected<std::unique_ptr<EffectManager>, GraphicsInitializationError> make(
        std::shared_ptr<platform::Device> device);

    // Made with the manager and never replaced; main thread.
    EffectsLibrary effectsLibrary;
    platform::Published<SharedEffectChain> selectedChain;
    // "Vintage Film", "Dramatic B&W", "Cinematic", "Glitch Art", then chains from `duplicateChain`.
    platform::Published<std::vector<SharedEffectChain>> presetChains;

    const std::shared_ptr<platform::Device>& metalDevice() const { return device_; }
    platform::EffectTexturePool& texturePool() { return texturePool_; }
    // A copy of the whole table.
    std::map<QString, SharedEffectChain> effectChains() const;

    SharedEffectChain getPreviewEffectChain() const { return getEffectChain(previewSourceID); }
    SharedEffectChain getProgramEffectChain() const { return getEffectChain(programSourceID); }
    SharedEffectChain getEffectChain(const QString& sourceID) const;
    // Stores a new empty chain under the key, replacing any chain there.
    SharedEffectChain createEffectChain(const QString& sourceID, const QString& name);
    // Clears the selection when it was the removed chain.
    void removeEffectChain(const QString& sourceID);

    // A name no effect kind has adds nothing. A key without a chain gets one named "Effects".
    void addEffectToChain(const QString& effectType, const QString& sourceID);
    void addEffectToChain(SharedBaseVideoEffect effect, const QString& sourceID);
    void addEffectToPreview(const QString& effectType);
    void addEffectToProgram(const QString& effectType);
    void addEffectToPreview(SharedBaseVideoEffect effect);
    void addEffectToProgram(SharedBaseVideoEffect effect);
    void clearPreviewEffects();
    void clearProgramEffects();

    // Stores a duplicate of the source's chain under the destination (named after the bus for the two
    // bus keys). Without a source chain and with `overwrite`, empties the destination chain in place.
    void cloneChain(const QString& sourceID, const QString& destinationID, bool overwrite);
    void copyPreviewEffectsToProgram(bool overwrite);
    // Appends a duplicate to `presetChains` and returns it.
    SharedEffectChain duplicateChain(const EffectChain& chain);
    // Stores a duplicate named "Applied: " + the preset's name under the key and selects it.
    void applyPreset(const EffectChain& preset, const QString& sourceID);

    // Encodes the key's chain on the caller's buffer with the manager's pool; the input itself when the
    // key has no chain or nothing was applied. Never commits. Any thread.
    platform::SharedTexture encodeEffects(const platform::SharedTexture& input, const QString& sourceID,
        platform::CommandBuffer& commandBuffer);
    platform::SharedTexture applyPreviewEffects(
        const platform::SharedTexture& input, platform::CommandBuffer& commandBuffer);
    platform::SharedTexture applyProgramEffects(
        const platform::SharedTexture& input, platform::CommandBuffer& commandBuffer);

    // On a command buffer of the manager's own, returned once the work is done. Blocks the caller.
    platform::SharedTexture applyPreviewEffects(const platform::SharedTexture& input);
    platform::SharedTexture applyProgramEffects(const platform::SharedTexture& input);
    // On a command buffer of the manager's own; `completion` gets the result when the work is done.
    void applyPreviewEffects(const platform::SharedTexture& input, Completion completion);
    void applyProgramEffects(const platform::SharedTexture& input, Completion completion);
    // On a command buffer of the manager's own; the caller's coroutine goes on, on its own thread's event
    // loop, once the work is done. The manager may go away meanwhile.
    QCoro::Task<platform::SharedTexture> applyPreviewEffectsAsync(platform::SharedTexture input);
    QCoro::Task<platform::SharedTexture> applyProgramEffectsAsync(platform::SharedTexture input);

    // The effect run over a BGRA colour-bar pattern of `size` (truncated to whole pixels); null for a
    // size that is not finite or not between 1 and 16384 pixels a side, or when the effect gives none.
    platform::SharedTexture generatePreviewTexture(const VideoEffect& effect, QSizeF size);
    void generatePreviewTexture(const VideoEffect& effect, QSizeF size, Completion completion);
    // The effect is encoded at the call, before the coroutine first waits.
    QCoro::Task<platform::SharedTexture> generatePreviewTextureAsync(const VideoEffect& effect, QSizeF size);

private:
    EffectManager(std::shared_ptr<platform::Device> device, std::shared_ptr<platform::CommandQueue> queue);

    void loadPresetChains();
    void setupPreviewProgramChains();
    void addEffectToBus(SharedBaseVideoEffect effect, const char* sourceID, const char* addedTail);
    void clearBus(const char* sourceID, const char* clearedLine);
    // Work encoded on a command buffer of the manager's own, not yet committed, and its result.
    struct Encoded {
        platform::SharedCommandBuffer commandBuffer;
        platform::SharedTexture result;
    };
    // None when the queue gives no command buffer.
    std::optional<Encoded> encodeOnOwnBuffer(const platform::SharedTexture& input, const QString& sourceID);
    // The pattern texture and the effect's result encoded on a new buffer; none when either cannot be had.
    std::optional<Encoded> encodePreview(const VideoEffect& effect, QSizeF size);
    // The three ways of waiting: each commits the buffer.
    static platform::SharedTexture finishBlocking(const Encoded& encoded);
    static void finishWithCompletion(const Encoded& encoded, Completion completion);
    static QCoro::Task<platform::SharedTexture> finishAsync(Encoded encoded);
    QCoro::Task<platform::SharedTexture> applyAsync(platform::SharedTexture input, QString sourceID);
    static void generateTestPattern(
        const platform::SharedTexture& texture, platform::CommandBuffer& commandBuffer);

    const std::shared_ptr<platform::Device> device_;
    const std::shared_ptr<platform::CommandQueue> commandQueue_;
    platform::EffectTexturePool texturePool_;
    mutable std::mutex effectChainsLock_;
    std::map<QString, SharedEffectChain> effectChains_;
};

} // namespace tessaroy::effects
