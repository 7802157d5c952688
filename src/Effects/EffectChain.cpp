/*
 * Keeps an editable list of effects on one side and an immutable snapshot for renders on the
 * other. An edit writes the published list, whose handler trims observations and publishes, and
 * then calls `bump`, which advances the revision, announces the change and publishes again with
 * the new number. Changes inside an observed effect take the same path in two steps, through its
 * `objectWillChange` and `changed` signals. `apply` and `cacheSignature` only load the latest
 * snapshot. The JSON functions rebuild a chain through the effect registry and `addEffect`, so the
 * effects they load are observed as well.
 */
#include "Effects/EffectChain.h"

#include "Effects/EffectRegistry.h"
#include "Effects/FloatJson.h"
#include "Effects/MainThreadDeleter.h"
#include "Platform/Json/JsonCodec.h"
#include "Platform/Json/JsonText.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <map>

namespace tessaroy::effects {

namespace {

// Serials, unlike addresses, are never reused, so a new chain can never take a dead chain's signature.
std::int64_t nextChainSerial()
{
    static std::atomic<std::int64_t> counter {0};
    // The atomic step gives distinct serials even to chains made on different threads at once; the
    // first is 1.
    return ++counter;
}

// Shortest text that reads back as the same float, always with a fractional part ("1.0", "0.75").
std::string opacityText(float opacity)
{
    std::string text = fmt::format("{}", opacity);
    // "1" becomes "1.0", while "0.75", "1e+20", "inf" and "nan" already contain one of these
    // characters and stay as they are.
    if (text.find_first_of(".eEn") == std::string::npos)
        text += ".0";
    return text;
}

} // namespace

EffectChain::EffectChain(QString name)
    : name(this, std::move(name))
    , effects(this, {})
    , isEnabled(this, true)
    , opacity(this, 1.0f)
    , id_(QUuid::createUuid())
    , serial_(nextChainSerial())
    , snapshot_(nullptr)
{
    // `snapshot_` starts out null and readers dereference it unchecked, so the first snapshot must
    // exist before `make` hands the chain out.
    publishSnapshot();
    const auto stored = [this](auto&&...) { publishSnapshot(); };
    fieldSubscriptions_ += effects.didChange.connect([this](auto&&...) {
        trimObservations();
        publishSnapshot();
    });
    // `name` gets no such handler because the snapshot does not contain it.
    fieldSubscriptions_ += isEnabled.didChange.connect(stored);
    fieldSubscriptions_ += opacity.didChange.connect(stored);
}

std::shared_ptr<EffectChain> EffectChain::make(QString name)
{
    return std::shared_ptr<EffectChain>(new EffectChain(std::move(name)), MainThreadDeleter {});
}

EffectChain::~EffectChain() = default;

void EffectChain::addEffect(SharedBaseVideoEffect effect)
{
    insertEffect(std::move(effect), qsizetype(effects->size()));
}

void EffectChain::insertEffect(SharedBaseVideoEffect effect, qsizetype index)
{
    if (!effect)
        return;
    EffectList list = effects;
    // The clamp turns index 9 in a list of three into 3, an append, and a negative index into 0.
    // The pointer is copied, not moved, because `observe` needs it below.
    list.insert(list.begin() + std::clamp<qsizetype>(index, 0, qsizetype(list.size())), effect);
    effects = std::move(list);
    observe(effect);
    bump();
}

bool EffectChain::duplicateEffect(qsizetype index)
{
    if (index < 0 || index >= qsizetype(effects->size()))
        return false;
    SharedBaseVideoEffect twin = copyOf(*effects->at(std::size_t(index)));
    if (!twin)
        return false;
    insertEffect(std::move(twin), index + 1);
    return true;
}

void EffectChain::removeEffect(qsizetype index)
{
    if (index < 0 || index >= qsizetype(effects->size()))
        return;
    EffectList list = effects;
    list.erase(list.begin() + index);
    // The handler connected in the constructor drops the observation during this assignment, so
    // nothing has to be unsubscribed here.
    effects = std::move(list);
    bump();
}

void EffectChain::removeAllEffects()
{
    if (effects->empty())
        return;
    effects = EffectList {};
    bump();
}

void EffectChain::moveEffect(const std::vector<qsizetype>& positions, qsizetype destination)
{
    const qsizetype count = qsizetype(effects->size());
    if (destination < 0 || destination > count)
        return;
    if (std::any_of(positions.begin(), positions.end(), [&](qsizetype p) { return p < 0 || p >= count; }))
        return;
    // Marking entries by index makes the order of `positions` irrelevant and counts a repeated
    // position once.
    std::vector<bool> moving(std::size_t(count), false);
    for (qsizetype position : positions)
        moving[std::size_t(position)] = true;
    EffectList moved;
    EffectList staying;
    qsizetype insertAt = destination;
    for (qsizetype index = 0; index < count; ++index) {
        if (moving[std::size_t(index)]) {
            moved.push_back(effects->at(std::size_t(index)));
            // `destination` refers to the old list, so each moved entry before it shifts the
            // target down by one. For A, B, C, D with positions 0 and 2 and destination 3,
            // `insertAt` ends at 1 and the result is B, A, C, D.
            if (index < destination)
                --insertAt;
        } else {
            staying.push_back(effects->at(std::size_t(index)));
        }
    }
    staying.insert(staying.begin() + insertAt, moved.begin(), moved.end());
    effects = std::move(staying);
    bump();
}

std::string EffectChain::cacheSignature() const
{
    return snapshot()->cacheSignature;
}

platform::SharedTexture EffectChain::apply(const platform::SharedTexture& input,
    platform::CommandBuffer& commandBuffer, const platform::Device& device,
    platform::EffectTexturePool* pool) const
{
    return snapshot()->apply(input, commandBuffer, device, pool);
}

std::shared_ptr<EffectChain> EffectChain::duplicate() const
{
    auto copy = EffectChain::make(name.get() + " Copy");
    copy->isEnabled = isEnabled.get();
    copy->opacity = opacity.get();
    // Going through `addEffect` gives the copy its own observations. Its revision starts again
    // from 0 and counts the effects added.
    for (const SharedBaseVideoEffect& effect : effects.get()) {
        if (SharedBaseVideoEffect twin = copyOf(*effect))
            copy->addEffect(std::move(twin));
    }
    return copy;
}

SharedBaseVideoEffect EffectChain::copyOf(const BaseVideoEffect& effect)
{
    SharedBaseVideoEffect twin = EffectRegistry::shared().createEffectLike(effect);
    if (!twin)
        return nullptr;
    // Only values of keys both have; labels, ranges and defaults stay the new effect's own.
    for (auto entry = effect.parameters->cbegin(); entry != effect.parameters->cend(); ++entry)
        twin->setParameterValue(entry.key(), entry->value);
    twin->isEnabled = effect.isEnabled.get();
    return twin;
}

nlohmann::json EffectChain::toJson() const
{
    nlohmann::json effectTypes = nlohmann::json::array();
    // These names are the keys that `fromJson` passes to the registry, so renaming an effect
    // changes which stored chains can restore it.
    for (const SharedBaseVideoEffect& effect : effects.get())
        effectTypes.push_back(effect->name->toStdString());
    return nlohmann::json {
        {"id", platform::uuidToJson(id_)},
        {"name", name->toStdString()},
        {"effectTypes", std::move(effectTypes)},
        {"isEnabled", isEnabled.get()},
        {"opacity", floatToJson(opacity)},
    };
}

std::expected<std::shared_ptr<EffectChain>, platform::JsonDecodeError> EffectChain::fromJson(
    const nlohmann::json& document)
{
    if (!document.is_object())
        return std::unexpected(platform::wrongTypeError(document, {}, "an object"));
    // The required fields are checked before a chain is made, so a bad document leaves nothing
    // half built. The error returned is that of the first failing field in this order.
    auto chainName = platform::requireField<QString>(document, "name");
    if (!chainName)
        return std::unexpected(chainName.error());
    auto enabled = platform::requireField<bool>(document, "isEnabled");
    if (!enabled)
        return std::unexpected(enabled.error());
    auto chainOpacity = requireFloatField(document, "opacity");
    if (!chainOpacity)
        return std::unexpected(chainOpacity.error());
    auto effectTypes = platform::requireField<QList<QString>>(document, "effectTypes");
    if (!effectTypes)
        return std::unexpected(effectTypes.error());

    auto chain = EffectChain::make(std::move(*chainName));
    chain->isEnabled = *enabled;
    chain->opacity = *chainOpacity;
    for (const QString& effectType : *effectTypes) {
        if (SharedBaseVideoEffect effect = EffectRegistry::shared().createEffect(effectType))
            chain->addEffect(std::move(effect));
    }
    return chain;
}

std::expected<QByteArray, platform::JsonEncodeError> EffectChain::transferData() const
{
    return platform::encodeJson(toJson());
}

std::expected<std::shared_ptr<EffectChain>, platform::JsonDecodeError> EffectChain::fromTransferData(
    QByteArrayView data)
{
    auto document = platform::decodeJson(data);
    if (!document)
        return std::unexpected(document.error());
    return fromJson(*document);
}

void EffectChain::markChanged()
{
    ++revision_;
}

void EffectChain::bump()
{
    // The revision goes first, so a listener that reads `revision()` during the announcement sees
    // the new number. The snapshot comes last; until then `cacheSignature` still answers from the
    // earlier one.
    markChanged();
    objectWillChange.emit();
    publishSnapshot();
}

// Called once per insertion, so an effect that is in the chain twice has two observations and each
// of its changes advances the revision by two.
void EffectChain::observe(const SharedBaseVideoEffect& effect)
{
    // The chain owns the subscriptions, so the handlers never outlive it.
    Observation observation {effect.get(), {}, {}};
    observation.willChange = effect->objectWillChange.connect([this] {
        markChanged();
        objectWillChange.emit();
    });
    // The effect's new render state exists only once the value is stored.
    observation.changed = effect->changed.connect([this] { publishSnapshot(); });
    observations_.push_back(std::move(observation));
}

void EffectChain::trimObservations()
{
    // Counts matter because the same effect may be listed more than once. If the list holds A once
    // and there are two observations of A, the first uses up the count and the second is erased.
    // An effect that has left the list is looked up as 0.
    std::map<const BaseVideoEffect*, int> occurrences;
    for (const SharedBaseVideoEffect& effect : effects.get())
        ++occurrences[effect.get()];
    std::erase_if(observations_, [&](const Observation& observation) {
        int& left = occurrences[observation.effect];
        if (left == 0)
            return true;
        --left;
        return false;
    });
}

void EffectChain::publishSnapshot()
{
    // The object is filled completely before it is stored and not changed afterwards. A render
    // that loaded the previous snapshot goes on with that one.
    auto snapshot = std::make_shared<EffectChainSnapshot>();
    snapshot->isEnabled = isEnabled;
    snapshot->opacity = opacity;
    snapshot->revision = revision_;
    std::string entries;
    for (const SharedBaseVideoEffect& effect : effects.get()) {
        SharedEffectRenderState state = effect->renderState();
        if (!entries.empty())
            entries += ',';
        entries += fmt::format("{}:{}:{}", effect->name->toStdString(), effect->isEnabled ? 1 : 0,
            effect->idText().toStdString());
        // The snapshot shares ownership of the effect, so an effect removed from the chain lives
        // on while a render still uses it.
        snapshot->effects.push_back({effect, std::move(state)});
    }
    // Flag, opacity and entries are included because direct writes to those fields leave the
    // revision unchanged. A new chain with serial 1 has the signature "1:0:1:1.0:", with nothing
    // after the last colon.
    snapshot->cacheSignature
        = fmt::format("{}:{}:{}:{}:{}", serial_, revision_, isEnabled ? 1 : 0, opacityText(opacity), entries);
    snapshot_.store(std::move(snapshot));
}

} // namespace tessaroy::effects
