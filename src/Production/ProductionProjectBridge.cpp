/*
 * Keeps the open project document and the live production in step, in both directions. A document
 * that becomes current goes through attach to applyDocument, which puts its studio, layers,
 * scenes, effect chains, PTZ cameras and director switch into the production and then raises
 * alerts for what could not be restored. The other way, the change signals connected in the
 * constructor and in observeChains lead to writeDocument, which asks the encoder to record; the
 * encoder reads the production through snapshot. The flag applying_ separates the two: while it is
 * set, changes the bridge makes itself are not written back. The remaining methods pass the
 * project layer's requests on to the production, converting ids and templates.
 */
#include "Production/ProductionProjectBridge.h"

#include "Effects/EffectManager.h"
#include "Effects/StoredEffectChain.h"
#include "Platform/Log/Console.h"
#include "Production/DecodedLayerRecords.h"
#include "Production/LayerStackManager.h"
#include "Production/PreviewProgramManager.h"
#include "Production/ScenesManager.h"
#include "Production/UnifiedProductionManager.h"
#include "Project/ConfirmedPTZAddresses.h"
#include "Project/ProjectCoordinator.h"
#include "Project/ProjectState.h"
#include "Studio/StudioSetChanges.h"

#include <QStringList>

#include <map>

namespace tessaroy::production {

namespace {

StudioTemplate productionTemplate(project::StudioTemplate studioTemplate)
{
    // The two enumerations name the same templates in the same order.
    return StudioTemplate(static_cast<int>(studioTemplate));
}

// The production keeps camera ids as std::string, the project side as QString. These two helpers
// convert between them and keep an absent id absent, so "no camera selected" does not turn into an
// empty id.
std::optional<QString> text(const std::optional<std::string>& id)
{
    return id ? std::optional(QString::fromStdString(*id)) : std::nullopt;
}

std::optional<std::string> id(const std::optional<QString>& text)
{
    return text ? std::optional(text->toStdString()) : std::nullopt;
}

// A chain as a new one is: nothing in it worth keeping.
bool isUntouched(const effects::EffectChain& chain)
{
    // The test on opacity is exact: a chain at 0.99 counts as touched and is saved. The name does
    // not count, so an enabled, empty chain at full opacity is left out of the document whatever
    // it is called.
    return chain.effects->empty() && chain.isEnabled.get() && chain.opacity.get() == 1.0f;
}

// The target keeps its identity, so whatever holds the chain renders the restored state.
void takeOver(effects::EffectChain& target, const effects::EffectChain& restored)
{
    target.name = restored.name.get();
    target.isEnabled = restored.isEnabled.get();
    target.opacity = restored.opacity.get();
    // Emptied before the restored effects are added, or they would be appended to those of the
    // previous project. The effect objects themselves are shared with the restored chain, not
    // duplicated.
    target.removeAllEffects();
    for (const effects::SharedBaseVideoEffect& effect : restored.effects.get())
        target.addEffect(effect);
}

// Puts a chain back into the state isUntouched accepts, so a cleared chain is not written to the
// document by the next snapshot. The name stays as it was.
void clearChain(effects::EffectChain& chain)
{
    chain.isEnabled = true;
    chain.opacity = 1.0f;
    chain.removeAllEffects();
}

// The chains of the two buses are treated apart in applyDocument: when a document does not mention
// them they are cleared in place, while other chains are removed from the table.
bool isBusChain(const QString& key)
{
    return key == QLatin1String(effects::EffectManager::previewSourceID)
        || key == QLatin1String(effects::EffectManager::programSourceID);
}

// What one application of a document could not restore as it was saved.
struct Shortfall {
    int lostLayers = 0;
    int lostScenes = 0;
    int lostChains = 0;
    int lostPTZCameras = 0;
    QStringList unknownEffectKinds;
    QStringList missingMedia;

    // Entries that could not be read and are therefore gone from the restored state; none when all
    // counts are zero. With lostLayers 2 and lostChains 1 the text reads "2 layer(s), 1 effect
    // chain(s) could not be read".
    std::optional<project::ProjectError> lost() const
    {
        QStringList parts;
        if (lostLayers > 0)
            parts.append(QStringLiteral("%1 layer(s)").arg(lostLayers));
        if (lostScenes > 0)
            parts.append(QStringLiteral("%1 scene(s)").arg(lostScenes));
        if (lostChains > 0)
            parts.append(QStringLiteral("%1 effect chain(s)").arg(lostChains));
        if (lostPTZCameras > 0)
            parts.append(QStringLiteral("the PTZ control of %1 camera(s)").arg(lostPTZCameras));
        if (parts.isEmpty())
            return std::nullopt;
        return project::ProjectError {project::ProjectError::Kind::entriesUnreadable,
            parts.join(QStringLiteral(", ")) + QStringLiteral(" could not be read")};
    }

    // Things that were read but cannot be shown in full, reported apart from real losses. One list
    // gathers the unknown kinds of all chains, so a kind used in three chains would appear three
    // times; the duplicates are dropped from a copy, as this method is const.
    std::optional<project::ProjectError> unavailable() const
    {
        QStringList parts;
        QStringList kinds = unknownEffectKinds;
        kinds.removeDuplicates();
        if (!kinds.isEmpty())
            parts.append(QStringLiteral("effects of a kind this version does not know (kept, not drawn): ")
                + kinds.join(QStringLiteral(", ")));
        if (!missingMedia.isEmpty())
            parts.append(QStringLiteral("media files not found: ") + missingMedia.join(QStringLiteral(", ")));
        if (parts.isEmpty())
            return std::nullopt;
        return project::ProjectError {
            project::ProjectError::Kind::partlyUnavailable, parts.join(QStringLiteral("; "))};
    }
};

} // namespace

// Gives the project layer its narrow view of the switcher's studio mode. It asks the production
// for the switcher at each call and keeps no state of its own, so the production must outlive it.
class ProductionProjectBridge::Switcher final : public project::StudioModeSwitcher {
public:
    explicit Switcher(UnifiedProductionManager& production)
        : production_(production)
    {
    }
    bool studioModeEnabled() const override { return production_.previewProgramManager().studioModeEnabled; }
    void setStudioModeEnabled(bool enabled) override
    {
        production_.previewProgramManager().setStudioModeEnabled(enabled);
    }

private:
    UnifiedProductionManager& production_;
};

// Templates cross between the two enumerations by number, in productionTemplate and
// currentTemplate. If either of these values moves in one enumeration alone, the build stops here
// instead of projects opening with another template.
static_assert(static_cast<int>(project::StudioTemplate::custom) == static_cast<int>(StudioTemplate::custom));
static_assert(static_cast<int>(project::StudioTemplate::gaming) == static_cast<int>(StudioTemplate::gaming));

ProductionProjectBridge::ProductionProjectBridge(
    UnifiedProductionManager& production, ScenesManager& scenes, project::ProjectCoordinator& projects)
    : production_(production)
    , scenes_(scenes)
    , projects_(projects)
    , switcher_(std::make_unique<Switcher>(production))
    , cameraDevices_(production.cameraFeedManager())
    , stage_(production)
    , encoder_([this](const project::ProjectState& document) { return snapshot(document); })
    , studioChanges_(
          std::make_unique<studio::StudioSetChanges>(production.studioManager(), [this] { writeDocument(); }))
{
    LayerStackManager& layers = production_.layerStackManager();
    // The changed value is ignored on purpose: each of these signals leads to the same request,
    // and the state is read afresh when the snapshot is taken.
    const auto write = [this](const auto&) { writeDocument(); };
    subscriptions_ += layers.layers.didChange.connect(write);
    subscriptions_ += layers.previewLayers.didChange.connect(write);
    subscriptions_ += scenes_.scenes.didChange.connect(write);
    subscriptions_
        += production_.previewProgramManager().autoTransitionDurationSeconds.didChange.connect(write);
    subscriptions_ += production_.previewProgramManager().ptzCameras.didChange.connect(write);
    subscriptions_ += production_.previewProgramManager().aiEngineerEnabled.didChange.connect(write);
    subscriptions_ += production_.previewProgramManager().previewSource.didChange.connect(write);
    subscriptions_ += production_.previewProgramManager().programSource.didChange.connect(write);
    // A preset applied: the table holds another chain under a key. A chain only selected changes
    // nothing kept, and writing for it would copy every layer.
    subscriptions_ += production_.effectManager().objectWillChange.connect([this] {
        if (production_.effectManager().effectChains() != observedChains_)
            writeDocument();
    });
    subscriptions_ += production_.cameraFeedManager().activeFeeds.didChange.connect(
        [this](const auto&) { reconnectCameraLayers(); });
    subscriptions_ += projects_.currentProjectState.didChange.connect(
        [this](const std::shared_ptr<project::ProjectState>& document) { attach(document); });
    // The connection above reports later changes, so a project that is already open has to be
    // picked up here. It comes last, when the signals are connected and applying_ can hold back
    // the writes they would cause.
    attach(projects_.currentProjectState.get());
}

ProductionProjectBridge::~ProductionProjectBridge() = default;

void ProductionProjectBridge::attach(std::shared_ptr<project::ProjectState> document)
{
    // Compared by identity: announcing the same project object again must not apply it a second
    // time, which would put the stored state over the operator's live changes.
    if (document == document_)
        return;
    document_ = std::move(document);
    // With no project, the stage is told so, but layers, scenes and chains stay as they are; the
    // next document replaces them. The chains are observed afterwards in both cases, since
    // applying a document can add or remove some.
    if (document_)
        applyDocument();
    else
        stageStudio(nullptr);
    observeChains();
}

void ProductionProjectBridge::applyDocument()
{
    // Nearly every assignment below fires a signal connected to writeDocument. Without this flag
    // the half-restored production would be recorded into the document while `records` still
    // refers to its contents.
    applying_ = true;
    const project::ProductionRecords& records = document_->production.get();
    Shortfall shortfall;
    stageStudio(document_);

    // The layers and scenes may have been decoded ahead of time. That result is used if it has the
    // expected type and was made of exactly these records; otherwise the cast gives null or
    // isMadeOf refuses, and the decoding happens here.
    std::shared_ptr<DecodedLayerRecords> decoded
        = std::dynamic_pointer_cast<DecodedLayerRecords>(document_->takePreparedProduction());
    if (!decoded || !decoded->isMadeOf(records))
        decoded = DecodedLayerRecords::decode(records);
    shortfall.lostLayers = decoded->lostLayers;
    shortfall.lostScenes = decoded->lostScenes;
    shortfall.missingMedia = decoded->missingMedia;
    cameraDevices_.remember(std::move(decoded->storedDevices));
    LayerStack program = std::move(decoded->programLayers);
    LayerStack preview = std::move(decoded->previewLayers);
    // Feed ids are brought up to date before the stacks are handed over, so the layer manager
    // receives them once, already connected to the cameras now running.
    cameraDevices_.reconnect(program);
    cameraDevices_.reconnect(preview);
    LayerStackManager& layers = production_.layerStackManager();
    // Both selections are dropped before the stacks are replaced, because they name layers of the
    // previous project. The scene selection below is cleared for the same reason.
    layers.selectLayer(std::nullopt, false);
    layers.selectLayer(std::nullopt, true);
    layers.setLayers(std::move(program), false);
    layers.setLayers(std::move(preview), true);

    for (SceneLayout& scene : decoded->scenes)
        cameraDevices_.reconnect(scene.layers);
    scenes_.selectedSceneID = std::nullopt;
    scenes_.replace(std::move(decoded->scenes));

    effects::EffectManager& effectManager = production_.effectManager();
    // The stored chains are all decoded before the live table is touched, since the next loop must
    // know which keys to keep. When two entries carry the same sourceID, the later one wins.
    std::map<QString, effects::SharedEffectChain> restored;
    for (const nlohmann::json& entry : records.effectChains) {
        const auto key = entry.is_object() ? entry.find("sourceID") : entry.end();
        const auto chainDocument = entry.is_object() ? entry.find("chain") : entry.end();
        // A damaged entry costs one chain, not the whole load. For example, an entry that is a
        // bare number, or whose sourceID is 5 instead of a string, adds one to lostChains and the
        // loop goes on.
        if (key == entry.end() || !key->is_string() || chainDocument == entry.end()) {
            ++shortfall.lostChains;
            continue;
        }
        auto chain = effects::storedChainFromJson(*chainDocument, shortfall.unknownEffectKinds);
        if (!chain) {
            ++shortfall.lostChains;
            continue;
        }
        restored[QString::fromStdString(key->get<std::string>())] = std::move(*chain);
    }
    // Whatever the document does not name is reset, so no effects of the previous project carry
    // over into this one.
    for (const auto& [key, chain] : effectManager.effectChains()) {
        if (restored.contains(key))
            continue;
        if (isBusChain(key))
            clearChain(*chain);
        else
            effectManager.removeEffectChain(key);
    }
    // An existing chain is filled in place and a missing one is created first. Putting the decoded
    // chain into the table instead would leave holders of the old object with outdated effects.
    for (const auto& [key, chain] : restored) {
        effects::SharedEffectChain target = effectManager.getEffectChain(key);
        if (!target)
            target = effectManager.createEffectChain(key, chain->name);
        takeOver(*target, *chain);
    }

    production_.previewProgramManager().autoTransitionDurationSeconds
        = document_->routing->previewProgramMapping.transitionDuration;
    QList<project::CameraPTZSettings> ptzCameras;
    for (const nlohmann::json& entry : records.ptzCameras) {
        auto settings = project::CameraPTZSettings::fromJson(entry);
        if (!settings) {
            // An unreadable entry is counted and reported in the alert. A repeated camera, by
            // contrast, is only logged: given entries A, B, A, the list ends as A, B with the
            // first address of A.
            ++shortfall.lostPTZCameras;
        } else if (std::ranges::any_of(
                       ptzCameras, [&](const auto& taken) { return taken.cameraID == settings->cameraID; })) {
            // One camera is steered at one address: the first entry holds.
            platform::console(
                QStringLiteral("⚠️ Project: a second PTZ entry for camera %1 (%2) was left out")
                    .arg(settings->cameraID, settings->address));
        } else {
            // An unconfirmed address is logged, but the entry is still appended below. It
            // therefore stays in the list the snapshot saves, and is not lost from the project.
            if (!project::ConfirmedPTZAddresses().contains(*settings))
                platform::console(
                    QStringLiteral("⚠️ Project: PTZ camera %1 at %2:%3 is not steered until its "
                                   "address is confirmed in PTZ Control")
                        .arg(settings->cameraID, settings->address)
                        .arg(settings->port));
            ptzCameras.append(std::move(*settings));
        }
    }
    production_.previewProgramManager().ptzCameras = std::move(ptzCameras);
    // Compared first, so a director already in the stored state is not asked to switch again.
    if (production_.previewProgramManager().aiEngineerEnabled.get() != records.directorEnabled)
        production_.previewProgramManager().setAIEngineerEnabled(records.directorEnabled);
    // Lowered before the alerts go out, so that a change made by an alert's receiver is recorded
    // like any other edit.
    applying_ = false;

    using Occasion = project::ProjectAlert::Occasion;
    if (const auto lost = shortfall.lost())
        projects_.alert.emit(project::ProjectAlert {Occasion::openedWithLoss, *lost});
    if (const auto unavailable = shortfall.unavailable())
        projects_.alert.emit(project::ProjectAlert {Occasion::openedWithLoss, *unavailable});
}

void ProductionProjectBridge::stageStudio(const std::shared_ptr<project::ProjectState>& document)
{
    // Called both on its own and from within applyDocument. In the second case the flag is already
    // true and must stay so; setting it to false at the end would let the rest of applyDocument's
    // assignments be written back. Called from loadTemplate with the flag false, it returns to
    // false.
    const bool wasApplying = applying_;
    applying_ = true;
    const auto problem = stage_.stage(document);
    applying_ = wasApplying;
    if (problem)
        projects_.alert.emit(
            project::ProjectAlert {project::ProjectAlert::Occasion::openedWithLoss, *problem});
}

void ProductionProjectBridge::writeDocument()
{
    // The stage may already hold the project becoming current, which this one is not yet.
    if (applying_ || !document_ || !stage_.holds(document_))
        return;
    // Renewed at each write, because the change may have been a new chain or a new effect whose
    // own signals are not yet connected; its next edit would otherwise go unnoticed.
    observeChains();
    encoder_.request(document_);
    const double duration = production_.previewProgramManager().autoTransitionDurationSeconds;
    // The transition length is kept in the routing, not in the production records, so the
    // encoder's snapshot does not carry it. The comparison matters: without it, moving a layer
    // would also rewrite the routing and mark the project unsaved.
    if (duration != document_->routing->previewProgramMapping.transitionDuration) {
        project::ProjectRouting routing = document_->routing;
        routing.previewProgramMapping.transitionDuration = duration;
        document_->routing = std::move(routing);
        document_->markUnsaved();
    }
}

std::optional<ProductionRecordsEncoder::Snapshot> ProductionProjectBridge::snapshot(
    const project::ProjectState& document)
{
    // The same conditions as in writeDocument, tested again because the encoder calls this itself,
    // and the project may have changed since the request. None means there is nothing valid to
    // record for that document.
    if (applying_ || document_.get() != &document || !stage_.holds(document_))
        return std::nullopt;
    ProductionRecordsEncoder::Snapshot taken;
    const LayerStackManager& layers = production_.layerStackManager();
    taken.programLayers = layers.layersOf(false);
    taken.previewLayers = layers.layersOf(true);
    taken.scenes = scenes_.scenes.get();
    // Devices used by program, preview and all scenes go into one collection, so a camera that
    // appears just in a stored scene is saved too.
    cameraDevices_.collect(taken.programLayers, taken.cameraDevices);
    cameraDevices_.collect(taken.previewLayers, taken.cameraDevices);
    for (const SceneLayout& scene : taken.scenes)
        cameraDevices_.collect(scene.layers, taken.cameraDevices);
    project::ProductionRecords& records = taken.others;
    for (const auto& [key, chain] : production_.effectManager().effectChains()) {
        // Leaving these out loses nothing: on loading, applyDocument clears or removes the chains
        // a document does not list.
        if (!isUntouched(*chain))
            records.effectChains.append(nlohmann::json {
                {"sourceID", key.toStdString()}, {"chain", effects::storedChainToJson(*chain)}});
    }
    for (const project::CameraPTZSettings& settings : production_.previewProgramManager().ptzCameras.get())
        records.ptzCameras.append(settings.toJson());
    records.studio = stage_.record();
    records.directorEnabled = production_.previewProgramManager().aiEngineerEnabled;
    return taken;
}

// Runs when the set of active camera feeds changes, to point the layers, scenes and studio walls
// at the feeds that now stand for their cameras.
void ProductionProjectBridge::reconnectCameraLayers()
{
    if (!document_)
        return;
    // Only the feed ids change: the document keeps naming the same cameras, so nothing is unsaved.
    applying_ = true;
    LayerStackManager& layers = production_.layerStackManager();
    for (const bool isPreview : {false, true}) {
        LayerStack stack = layers.layersOf(isPreview);
        // Works on a copy and hands it back if a layer really changed, so a feed that no layer
        // uses does not cause a needless change signal.
        if (cameraDevices_.reconnect(stack))
            layers.setLayers(std::move(stack), isPreview);
    }
    std::vector<SceneLayout> scenes = scenes_.scenes.get();
    bool scenesChanged = false;
    for (SceneLayout& scene : scenes)
        scenesChanged = cameraDevices_.reconnect(scene.layers) || scenesChanged;
    if (scenesChanged)
        scenes_.replace(std::move(scenes));
    stage_.reconnectWallFeeds();
    applying_ = false;
}

void ProductionProjectBridge::observeChains()
{
    // Edits of a chain or of one of its effects; the table itself announces nothing.
    chainSubscriptions_.clear();
    const auto write = [this](const auto&...) { writeDocument(); };
    // This copy is also what the constructor's handler compares the table with, to tell a replaced
    // chain from a mere selection. It must be refreshed together with the connections.
    observedChains_ = production_.effectManager().effectChains();
    for (const auto& [key, chain] : observedChains_) {
        chainSubscriptions_ += chain->name.didChange.connect(write);
        chainSubscriptions_ += chain->effects.didChange.connect(write);
        chainSubscriptions_ += chain->isEnabled.didChange.connect(write);
        chainSubscriptions_ += chain->opacity.didChange.connect(write);
        for (const effects::SharedBaseVideoEffect& effect : chain->effects.get())
            chainSubscriptions_ += effect->changed.connect(write);
    }
}

project::StudioModeSwitcher& ProductionProjectBridge::previewProgramManager()
{
    return *switcher_;
}

QString ProductionProjectBridge::currentStudioName() const
{
    return production_.currentStudioName;
}

void ProductionProjectBridge::setCurrentStudioName(const QString& name)
{
    production_.currentStudioName = name;
}

bool ProductionProjectBridge::hasUnsavedChanges() const
{
    return production_.hasUnsavedChanges;
}

void ProductionProjectBridge::setHasUnsavedChanges(bool unsaved)
{
    production_.hasUnsavedChanges = unsaved;
}

project::StudioTemplate ProductionProjectBridge::currentTemplate() const
{
    // The reverse of productionTemplate, by number as well.
    return project::StudioTemplate(static_cast<int>(production_.currentTemplate.get()));
}

void ProductionProjectBridge::setCurrentTemplate(project::StudioTemplate studioTemplate)
{
    production_.currentTemplate = productionTemplate(studioTemplate);
}

void ProductionProjectBridge::loadTemplate(project::StudioTemplate studioTemplate)
{
    // Asked while a project becomes current, maybe before this bridge follows it: stage it first.
    stageStudio(projects_.currentProjectState.get());
    // A project with a saved set keeps it: the template is noted as the current one, but not
    // loaded, since loading would replace the set that was just staged.
    if (stage_.holdsSavedSet()) {
        production_.currentTemplate = productionTemplate(studioTemplate);
        return;
    }
    // The template's stage is what the project is until the operator changes it: no edit.
    applying_ = true;
    production_.loadTemplate(productionTemplate(studioTemplate));
    applying_ = false;
}

void ProductionProjectBridge::switchToVirtualMode()
{
    production_.switchToVirtualMode();
}

void ProductionProjectBridge::switchToLiveMode()
{
    production_.switchToLiveMode();
}

// The id is taken by value, so the coroutine has its own copy even if it is suspended longer than
// the caller's string lives.
QCoro::Task<> ProductionProjectBridge::switchProgram(QString deviceId)
{
    co_await production_.switchProgram(deviceId.toStdString());
}

std::optional<QString> ProductionProjectBridge::selectedPreviewCameraID() const
{
    return text(production_.selectedPreviewCameraID);
}

void ProductionProjectBridge::setSelectedPreviewCameraID(const std::optional<QString>& deviceId)
{
    // Goes through the production's setter, unlike the program id further down, which is assigned
    // to its field.
    production_.setSelectedPreviewCameraID(id(deviceId));
}

std::optional<QString> ProductionProjectBridge::selectedProgramCameraID() const
{
    return text(production_.selectedProgramCameraID);
}

void ProductionProjectBridge::setSelectedProgramCameraID(const std::optional<QString>& deviceId)
{
    production_.selectedProgramCameraID = id(deviceId);
}

} // namespace tessaroy::production
