// An effect on textures: identity, display name, category, icon, on/off switch and float parameters,
// all published for the views, and `encode`, which puts the effect's work on a command buffer its caller
// owns and commits.
//
// Threads: the published fields are written and observed on the main thread only. Each write of
// `isEnabled` or `parameters` (and each `publishRenderState()`) copies a new immutable
// `EffectRenderState`; chains capture it in their snapshots and render threads pass it to `encode`, which
// is const and reads nothing but the state and what the constructor fixed. An effect may therefore be
// destroyed on the render thread that let go of the last snapshot holding it.
// Owned by shared pointer: chains, the library and the panels hold the same object.
#pragma once

#include "Effects/EffectCategory.h"
#include "Effects/EffectParameter.h"
#include "Effects/EffectRenderState.h"
#include "Effects/SnapshotSlot.h"
#include "Platform/Gfx/CommandBuffer.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/Texture.h"
#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"
#include "Platform/Observe/Signal.h"
#include "Platform/Observe/SubscriptionBag.h"

#include <QString>
#include <QUuid>

#include <memory>

namespace tessaroy::effects {

class VideoEffect : public platform::ObservableObject {
public:
    ~VideoEffect() override;

    const QUuid& id() const { return id_; }
    // The id as stored and shown: 36 upper-case hexadecimal digits in groups 8-4-4-4-12.
    QString idText() const;

    platform::Published<QString> name;
    platform::Published<EffectCategory> category;
    platform::Published<QString> icon;
    platform::Published<bool> isEnabled;
    platform::Published<EffectParameterTable> parameters;

    // Sent after a published field was stored and the render state renewed (`objectWillChange` comes
    // before the store). Main thread.
    platform::Signal<> changed;

    // Writes the value of an existing parameter through `parameters`; false for an unknown key.
    bool setParameterValue(const QString& key, float value);

    // Every parameter back to its default value, then one more change announcement.
    virtual void reset() = 0;

    // The state the next render should use. Any thread.
    SharedEffectRenderState renderState() const { return renderState_.load(); }

    // Encodes the effect on `commandBuffer` (never committing it) for one frame, reading only `state`.
    // `output`, when given, has the input's size and format and comes from a pool; the effect may ignore
    // it. Returns the texture that will hold the result, the input itself when there is nothing to do,
    // or null when the effect produced nothing. Any thread, several at once.
    virtual platform::SharedTexture encode(const EffectRenderState& state,
        const platform::SharedTexture& input, const platform::SharedTexture& output,
        platform::CommandBuffer& commandBuffer, const platform::Device& device) const = 0;

    // `encode` with the effect's current render state; with or without an offered output texture.
    platform::SharedTexture apply(const platform::SharedTexture& input, const platform::SharedTexture& output,
        platform::CommandBuffer& commandBuffer, const platform::Device& device) const;
    platform::SharedTexture apply(const platform::SharedTexture& input,
        platform::CommandBuffer& commandBuffer, const platform::Device& device) const;

protected:
    VideoEffect(QString name, EffectCategory category, QString icon);

    // Kind-specific data the render state carries; none by default. Called on the main thread.
    virtual std::shared_ptr<const void> renderAttachment() const { return nullptr; }
    // Copies a new render state and sends `changed`. A kind with published fields of its own calls it
    // from their `didChange`, so chains see the new value.
    void publishRenderState();
    // A change with no field written: `objectWillChange`, then `changed`.
    void announceChange();

private:
    void renewRenderState();

    const QUuid id_;
    SnapshotSlot<EffectRenderState> renderState_;
    platform::SubscriptionBag fieldSubscriptions_;
};

using SharedVideoEffect = std::shared_ptr<VideoEffect>;

} // namespace tessaroy::effects
