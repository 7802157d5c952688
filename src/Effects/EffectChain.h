// An ordered list of effects with an enabled flag and an opacity: the one place where effects run on a
// frame. It also keeps a revision counter that every edit and every change of a contained effect
// advances, and a signature of its state with which playbacks decide whether two consumers may share a
// processed frame.
//
// Threads: edits, the published fields and `duplicate` belong to the main thread. After each edit the
// chain publishes a new immutable `EffectChainSnapshot`; `snapshot`, `apply` and `cacheSignature` may be
// called from any thread and read only that snapshot, so a render never sees a half-made edit.
// Shared by pointer: the effect manager, the bus runners, the frame processor and the panels hold the
// same chain, and an edit reaches the next frame each of them renders.
#pragma once

#include "Effects/BaseVideoEffect.h"
#include "Effects/EffectChainSnapshot.h"
#include "Effects/SnapshotSlot.h"
#include "Platform/Gfx/CommandBuffer.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/EffectTexturePool.h"
#include "Platform/Gfx/Texture.h"
#include "Platform/Json/JsonDecodeError.h"
#include "Platform/Json/JsonEncodeError.h"
#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"
#include "Platform/Observe/Subscription.h"
#include "Platform/Observe/SubscriptionBag.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QUuid>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tessaroy::effects {

class EffectChain : public platform::ObservableObject {
public:
    using EffectList = std::vector<SharedBaseVideoEffect>;

    // Chains are only made here, so that the last reference, wherever it goes, deletes on the main thread.
    static std::shared_ptr<EffectChain> make(QString name);
    ~EffectChain() override;

    const QUuid& id() const { return id_; }

    // Direct writes announce the change and reach the next snapshot but do not advance the revision;
    // effects placed by writing `effects` are not observed. Use the operations below for edits. An
    // effect that leaves the list, however it leaves, is no longer observed.
    platform::Published<QString> name;
    platform::Published<EffectList> effects;
    platform::Published<bool> isEnabled;
    // Stored as written; `apply` clamps it to 0...1.
    platform::Published<float> opacity;

    std::uint64_t revision() const { return revision_; }

    // Appends the effect and observes it: each change it announces advances the revision.
    void addEffect(SharedBaseVideoEffect effect);
    // The same at `index` (limited to 0 ... the count).
    void insertEffect(SharedBaseVideoEffect effect, qsizetype index);
    // Inserts right after the effect at `index` a new effect of its kind with its parameter values and
    // switch, as `duplicate` copies; false (nothing changed) for an index outside the list or a kind the
    // effect registry cannot make.
    bool duplicateEffect(qsizetype index);
    // An index outside the list changes nothing.
    void removeEffect(qsizetype index);
    // An empty chain is left alone.
    void removeAllEffects();
    // Moves the entries at `positions` (keeping their order) to just before the entry that stood at
    // `destination`, or to the end when `destination` is the count, as list views deliver a drag.
    // A position or destination outside the list changes nothing.
    void moveEffect(const std::vector<qsizetype>& positions, qsizetype destination);

    // "<chain serial>:<revision>:<1|0>:<opacity>:<name:1|0:ID>,..." of the current snapshot. Any thread.
    std::string cacheSignature() const;
    // The state renders use now. Any thread.
    SharedEffectChainSnapshot snapshot() const { return snapshot_.load(); }
    // `EffectChainSnapshot::apply` on the current snapshot. Any thread.
    platform::SharedTexture apply(const platform::SharedTexture& input,
        platform::CommandBuffer& commandBuffer, const platform::Device& device,
        platform::EffectTexturePool* pool = nullptr) const;

    // A new chain named name + " Copy" with the same flag and opacity and a new effect of the same kind
    // for each effect, with the same parameter values and switch; kinds the effect registry cannot make
    // are left out.
    std::shared_ptr<EffectChain> duplicate() const;

    // The JSON form: "id", "name", "isEnabled", "opacity" and "effectTypes" (the effects' names in
    // order). Parameter values are not part of it.
    nlohmann::json toJson() const;
    // A new chain (fresh id) with the document's name, flag and unclamped opacity and a new effect at its
    // defaults for each effect type the registry knows; unknown types are left out, "id" is not read.
    static std::expected<std::shared_ptr<EffectChain>, platform::JsonDecodeError> fromJson(
        const nlohmann::json& document);

    // The transfer form for the clipboard and drag and drop: the JSON document as compact UTF-8, under
    // the generic data type. Refused for an opacity that is not a finite number.
    static constexpr const char* transferMimeType = "application/octet-stream";
    std::expected<QByteArray, platform::JsonEncodeError> transferData() const;
    static std::expected<std::shared_ptr<EffectChain>, platform::JsonDecodeError> fromTransferData(
        QByteArrayView data);

private:
    explicit EffectChain(QString name);

    struct Observation {
        const BaseVideoEffect* effect;
        platform::Subscription willChange;
        platform::Subscription changed;
    };

    // A new effect of the same kind with the same parameter values and switch; null for an unknown kind.
    static SharedBaseVideoEffect copyOf(const BaseVideoEffect& effect);
    void markChanged();
    // The four edit operations end with it: a new revision, a change announcement, a new snapshot.
    void bump();
    void observe(const SharedBaseVideoEffect& effect);
    // Drops observations of effects that left the list.
    void trimObservations();
    void publishSnapshot();

    const QUuid id_;
    const std::int64_t serial_;
    std::uint64_t revision_ = 0;
    std::vector<Observation> observations_;
    SnapshotSlot<EffectChainSnapshot> snapshot_;
    platform::SubscriptionBag fieldSubscriptions_;
};

using SharedEffectChain = std::shared_ptr<EffectChain>;

} // namespace tessaroy::effects
