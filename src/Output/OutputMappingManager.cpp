/*
 * Keeps one current output mapping, whose position and size are fractions of the canvas, and a
 * preset list that is mirrored in a file. A mapping edit copies the value, changes the copy and
 * assigns it back, and that assignment runs the subscription that drops a selected preset it no
 * longer matches. Preset edits swap the whole list through replacePresets, mark the ids as unsaved
 * and ask for a save, which a serial writer shared between managers carries out. Deletes and
 * imports are worked out on a worker and land only on the list they started from. Coroutines check
 * a weak hold on lifetime_ after an await before they touch members again.
 */
#include "Output/OutputMappingManager.h"

#include "Platform/Runtime/BlockingWork.h"
#include "Platform/Runtime/ReleaseInBackground.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QVariant>

#include <qcoro/qcorosignal.h>

#include <algorithm>
#include <cmath>

namespace tessaroy::output {

namespace {

// The resolution is left out: an applied preset takes the canvas's, and must stay selected.
bool samePlacement(const OutputMapping& a, const OutputMapping& b)
{
    // Giving the copy of b the resolution of a makes that field equal, so the comparison decides
    // on the remaining ones alone.
    OutputMapping other = b;
    other.outputResolution = a.outputResolution;
    return a == other;
}

// Infinities land on the bounds: positive infinity clamped to 0.1 and 5.0 gives 5.0, negative
// infinity gives 0.1. The low bound must not exceed the high one.
double clamped(double value, double low, double high)
{
    // NaN takes the low bound rather than passing through.
    return std::isnan(value) ? low : std::max(low, std::min(high, value));
}

// Does not keep the writer alive by itself: the executor lasts as long as a manager or a save in
// flight holds it, and presetsWriter makes a new one after that.
std::weak_ptr<platform::SerialExecutor>& sharedPresetsWriter()
{
    static std::weak_ptr<platform::SerialExecutor> writer;
    return writer;
}

// Saves posted to the writer whose outcome has not come back to the main thread yet.
int savesUnderWay = 0;

// NaN and infinity have no integer value and become 0. Other values lose their fraction towards
// zero: 12.9 gives 12 and -0.5 gives 0.
long long truncated(double value)
{
    return std::isfinite(value) ? static_cast<long long>(value) : 0;
}

} // namespace

// A null device and a device that yields no queue end in the same error, so a manager made here
// has both.
std::expected<std::unique_ptr<OutputMappingManager>, devices::GraphicsInitializationError>
OutputMappingManager::make(std::shared_ptr<platform::Device> device, QString presetsPath,
    platform::NotificationCenter& notifications, const QString& earlierPresetsPath)
{
    std::shared_ptr<platform::CommandQueue> queue = device ? device->makeCommandQueue() : nullptr;
    if (!queue)
        return std::unexpected(devices::GraphicsInitializationError::commandQueueUnavailable);
    return std::unique_ptr<OutputMappingManager>(new OutputMappingManager(
        std::move(device), std::move(queue), std::move(presetsPath), notifications, earlierPresetsPath));
}

OutputMappingManager::OutputMappingManager(std::shared_ptr<platform::Device> device,
    std::shared_ptr<platform::CommandQueue> commandQueue, QString presetsPath,
    platform::NotificationCenter& notifications, const QString& earlierPresetsPath)
    : device_(std::move(device))
    , commandQueue_(std::move(commandQueue))
    , presetFile_(std::make_shared<OutputPresetFile>(std::move(presetsPath)))
    , notifications_(notifications)
{
    OutputMapping mapping;
    mapping.outputResolution = canvasSize.get();
    currentMapping = mapping;
    // The load goes on past this call, so presetsLoaded can still be false when the constructor
    // returns. Presets made until then are kept and joined to the stored ones when the load lands.
    loadPresets(earlierPresetsPath);
    // The handler is given the mapping about to be set and compares that one, rather than reading
    // currentMapping while it changes.
    subscriptions_ += currentMapping.willChange.connect(
        this, [this](const OutputMapping& next) { updateSelectedPresetIfNeeded(next); });
    logger().info("🎯 OutputMappingManager initialized (controllers will be lazy-loaded)");
}

// Writes only if the load has landed, because before that the list lacks what the file holds. With
// deletes pending it writes the list without those presets, whether or not a save was asked for;
// otherwise it writes only when a request is still open.
OutputMappingManager::~OutputMappingManager()
{
    // A change made after the save under way began is written after it; closing does not wait for either.
    if (presetsLoaded && !removalsUnderWay_.isEmpty()) {
        // A delete still being worked out is not undone by closing.
        QList<OutputMappingPreset> kept = presets;
        kept.removeIf(
            [this](const OutputMappingPreset& entry) { return removalsUnderWay_.contains(entry.id); });
        storeAfterClosing(presetWriter_, presetFile_, std::move(kept));
    } else if (presetsLoaded && saveWanted_) {
        storeAfterClosing(presetWriter_, presetFile_, presets);
    }
    // An import awaiting the load ends as closed.
    lifetime_.reset();
    // Comes after lifetime_ is reset, so a coroutine woken by the signal finds its weak pointer
    // expired and returns without using the manager.
    Q_EMIT presetListSettled();
}

std::shared_ptr<platform::SerialExecutor> OutputMappingManager::presetsWriter()
{
    std::shared_ptr<platform::SerialExecutor> writer = sharedPresetsWriter().lock();
    if (!writer) {
        writer = std::make_shared<platform::SerialExecutor>(QStringLiteral("Output presets"));
        // The local shared pointer keeps the new executor alive; the stored one is weak and would
        // expire at once if it were the only reference.
        sharedPresetsWriter() = writer;
    }
    return writer;
}

// Runs the event loop because the outcome of a save comes back to the main thread through it: a
// plain blocking wait would never see the count fall. The count covers the saves of closed
// managers too. Other events are handled meanwhile, so callers must expect state to change during
// the call.
void OutputMappingManager::finishPresetSaves()
{
    while (savesUnderWay > 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

const platform::Logger& OutputMappingManager::logger()
{
    static const platform::Logger log("com.tessaroy", "OutputMapping");
    return log;
}

void OutputMappingManager::publishAndNotify()
{
    currentMapping = currentMapping.get();
    // The mapping travels inside the notification as it stands now, so callers finish their
    // assignments before they publish.
    notifications_.post(
        didChangeNotification, this, {{mappingKey, QVariant::fromValue(currentMapping.get())}});
}

// Posts no notification, which lets setPosition store a clamped position and then a snapped one
// and announce only the last.
void OutputMappingManager::storePosition(QPointF position)
{
    OutputMapping mapping = currentMapping;
    mapping.position = position;
    currentMapping = mapping;
}

void OutputMappingManager::setPosition(QPointF position)
{
    // The scaled box decides how far the position may go: at a scaled width of 0.4, x ends at 0.6,
    // so 0.75 becomes 0.6. A box wider than the canvas, say 1.5, makes that limit -0.5, and the
    // outer maximum then puts x at 0.
    const QSizeF scaled = currentMapping->scaledSize();
    // A NaN coordinate goes to the canvas's edge rather than through the clamp.
    const double x = std::max(0.0, std::min(1 - scaled.width(), std::isnan(position.x()) ? 0 : position.x()));
    const double y
        = std::max(0.0, std::min(1 - scaled.height(), std::isnan(position.y()) ? 0 : position.y()));
    storePosition({x, y});
    const QSizeF canvas = canvasSize;
    // Snapping is worked out in pixels: x at 0.25 on a canvas 1920 wide becomes 480, and the
    // result is divided by the same width again. Only the position is taken back, so the size
    // keeps its exact fraction. A canvas without width or height skips the step, as the way back
    // would divide by zero.
    if (snapToEdges && canvas.width() > 0 && canvas.height() > 0) {
        OutputMapping pixels = currentMapping;
        pixels.position = {pixels.position.x() * canvas.width(), pixels.position.y() * canvas.height()};
        pixels.size = {pixels.size.width() * canvas.width(), pixels.size.height() * canvas.height()};
        pixels.snapToEdges(canvas, snapThreshold);
        storePosition({pixels.position.x() / canvas.width(), pixels.position.y() / canvas.height()});
    }
    publishAndNotify();
}

void OutputMappingManager::setPositionX(double x)
{
    // The untouched coordinate goes through the clamp and the snap again as well, so it can move
    // too.
    setPosition({x, currentMapping->position.y()});
}

void OutputMappingManager::setPositionY(double y)
{
    setPosition({currentMapping->position.x(), y});
}

void OutputMappingManager::setSize(QSizeF size)
{
    const QSizeF wanted(clamped(size.width(), minimumSize, 1), clamped(size.height(), minimumSize, 1));
    OutputMapping mapping = currentMapping;
    // Read before the size changes, so that the box grows or shrinks about its middle and not from
    // its corner.
    const QPointF centre = mapping.center();
    mapping.setSize(wanted, mapping.aspectRatioLocked);
    // A locked ratio can fit a side below the minimum: grow the box at its ratio until both reach it.
    const double growth = std::max(minimumSize / mapping.size.width(), minimumSize / mapping.size.height());
    // With a minimum of 0.1, a box fitted to 0.4 by 0.05 has a growth of 2 and becomes 0.8 by 0.1,
    // its ratio kept. A side of zero makes the growth infinite, and the box is then left as it is.
    if (growth > 1 && std::isfinite(growth))
        mapping.size *= growth;
    const QSizeF scaled = mapping.scaledSize();
    // Stored before setPosition is called, since that reads the size from currentMapping to find
    // its limits.
    currentMapping = mapping;
    // A centre at 0.5 and a scaled width of 0.6 give x = 0.2. Near an edge the clamp in
    // setPosition wins, and the centre then shifts.
    setPosition({centre.x() - scaled.width() / 2, centre.y() - scaled.height() / 2});
    publishAndNotify();
}

void OutputMappingManager::setWidth(double width)
{
    setSize({width, currentMapping->size.height()});
}

void OutputMappingManager::setHeight(double height)
{
    setSize({currentMapping->size.width(), height});
}

// Keeps the centre as setSize does, but leaves the size alone and changes only the factor. The
// factor is held between 0.1 and 5, and NaN becomes 0.1.
void OutputMappingManager::setScale(double scale)
{
    OutputMapping mapping = currentMapping;
    const QPointF centre = mapping.center();
    mapping.scale = clamped(scale, 0.1, 5.0);
    const QSizeF scaled = mapping.scaledSize();
    currentMapping = mapping;
    setPosition({centre.x() - scaled.width() / 2, centre.y() - scaled.height() / 2});
    publishAndNotify();
}

void OutputMappingManager::setRotation(float degrees)
{
    // NaN and infinity are ignored without a notification. A finite angle is stored unwrapped: 370
    // stays 370.
    if (!std::isfinite(degrees))
        return;
    OutputMapping mapping = currentMapping;
    mapping.rotation = degrees;
    currentMapping = mapping;
    publishAndNotify();
}

void OutputMappingManager::setOpacity(float opacity)
{
    OutputMapping mapping = currentMapping;
    // NaN becomes 0 here, the low bound of the clamp.
    mapping.opacity = float(clamped(opacity, 0, 1));
    currentMapping = mapping;
    publishAndNotify();
}

void OutputMappingManager::fitToScreen()
{
    OutputMapping mapping = currentMapping;
    mapping.fitToScreen();
    currentMapping = mapping;
    logger().info("🎯 Fit output to screen");
    publishAndNotify();
}

void OutputMappingManager::centerOutput()
{
    OutputMapping mapping = currentMapping;
    // The canvas is passed as 1 by 1 because position and size are fractions of it, not pixels.
    mapping.centerOutput({1, 1});
    currentMapping = mapping;
    logger().info("🎯 Centered output");
    publishAndNotify();
}

void OutputMappingManager::resetMapping()
{
    OutputMapping mapping;
    mapping.outputResolution = canvasSize;
    currentMapping = mapping;
    // Cleared outright, because a selected preset that has the default placement would pass the
    // comparison made by the subscription and stay selected.
    selectedPreset = std::nullopt;
    logger().info("🎯 Reset output mapping");
    publishAndNotify();
}

void OutputMappingManager::toggleMappingPanel()
{
    showMappingPanel = !showMappingPanel;
    logger().info("🎯 Output mapping panel: {}", platform::logPublic(showMappingPanel ? "SHOWN" : "HIDDEN"));
}

void OutputMappingManager::toggleAspectRatioLock()
{
    OutputMapping mapping = currentMapping;
    // Only the flag changes. The size stays as it is until the next setSize, which hands the flag
    // on.
    mapping.aspectRatioLocked = !mapping.aspectRatioLocked;
    currentMapping = mapping;
    logger().info("🎯 Aspect ratio lock: {}", platform::logPublic(mapping.aspectRatioLocked ? "ON" : "OFF"));
    publishAndNotify();
}

// Takes the mapping as given, without the clamping and snapping of the setters and without posting
// the notification. The subscription still runs, so a selected preset with another placement is
// dropped.
void OutputMappingManager::updateMapping(const OutputMapping& mapping)
{
    currentMapping = mapping;
    logger().debug("🎯 Updated output mapping: pos({}, {}) size({}, {})", mapping.position.x(),
        mapping.position.y(), mapping.size.width(), mapping.size.height());
}

void OutputMappingManager::startScrubbing(MappingParameter parameter, double initialValue)
{
    switch (parameter) {
    case MappingParameter::positionX:
        isScrubbingX = true;
        break;
    case MappingParameter::positionY:
        isScrubbingY = true;
        break;
    case MappingParameter::width:
        isScrubbingW = true;
        break;
    case MappingParameter::height:
        isScrubbingH = true;
        break;
    case MappingParameter::rotation:
    case MappingParameter::scale:
    case MappingParameter::opacity:
        // These parameters have no scrubbing flag, and leaving here also keeps scrubStartValue
        // from being overwritten.
        return;
    }
    scrubStartValue = initialValue;
}

void OutputMappingManager::stopScrubbing()
{
    isScrubbingX = false;
    isScrubbingY = false;
    isScrubbingW = false;
    isScrubbingH = false;
}

void OutputMappingManager::setPrecisionMode(bool on)
{
    precisionMode = on;
    scrubSensitivity = on ? 0.2 : 1.0;
}

bool OutputMappingManager::hasSignificantMapping() const
{
    if (!isEnabled)
        return false;
    const OutputMapping& m = currentMapping;
    // The tolerances keep rounding left by the pixel conversions from counting as a mapping: an x
    // of 0.00005 is taken as 0. Rotation is compared unwrapped, so a full turn of 360 counts as
    // significant.
    return std::abs(m.position.x()) > 0.0001 || std::abs(m.position.y()) > 0.0001
        || std::abs(m.size.width() - 1) > 0.0001 || std::abs(m.size.height() - 1) > 0.0001
        || std::abs(m.scale - 1) > 0.0001 || std::abs(m.rotation) > 0.01f
        || std::abs(m.opacity - 1) > 0.0001f;
}

// Pixel values are cut, not rounded: a position that comes to 479.9 is shown as 479.
QString OutputMappingManager::mappingDescription() const
{
    const QPointF position = pixelPosition();
    const QSizeF size = pixelSize();
    return QStringLiteral("Pos: (%1, %2) Size: %3×%4")
        .arg(truncated(position.x()))
        .arg(truncated(position.y()))
        .arg(truncated(size.width()))
        .arg(truncated(size.height()));
}

QPointF OutputMappingManager::pixelPosition() const
{
    return {currentMapping->position.x() * canvasSize->width(),
        currentMapping->position.y() * canvasSize->height()};
}

// The size before scaling: a box of full width at scale 0.5 on a canvas 1920 wide still gives
// 1920.
QSizeF OutputMappingManager::pixelSize() const
{
    return {currentMapping->size.width() * canvasSize->width(),
        currentMapping->size.height() * canvasSize->height()};
}

// A comparison with NaN is false, so NaN in a tested field fails the check. Width, height and
// scale must be above 0, while position and opacity may be 0. Rotation plays no part.
bool OutputMappingManager::validateMapping(const OutputMapping& m)
{
    return m.position.x() >= 0 && m.position.y() >= 0 && m.size.width() > 0 && m.size.width() <= 1
        && m.size.height() > 0 && m.size.height() <= 1 && m.scale > 0 && m.scale <= 5 && m.opacity >= 0
        && m.opacity <= 1;
}

QList<OutputMappingPreset> OutputMappingManager::builtInPresets()
{
    const auto preset
        = [](const char* name, const char* description, QPointF position, QSizeF size, double scale) {
              OutputMapping mapping;
              mapping.position = position;
              mapping.size = size;
              mapping.scale = scale;
              return OutputMappingPreset(QString::fromUtf8(name), mapping, QString::fromUtf8(description));
          };
    // Positions follow from the sizes: a scale of 0.8 leaves 0.2 of the canvas, half of it on each
    // side, hence 0.1. The right third starts at 0.67 so that its 0.33 ends at 1.
    return {
        preset("Full Screen", "Fill the entire output screen", {0, 0}, {1, 1}, 1),
        preset("Center 80%", "Centered at 80% scale with margins", {0.1, 0.1}, {1, 1}, 0.8),
        preset("Top Half", "Upper half of the screen", {0, 0}, {1, 0.5}, 1),
        preset("Bottom Half", "Lower half of the screen", {0, 0.5}, {1, 0.5}, 1),
        preset("Left Third", "Left third of the screen", {0, 0}, {0.33, 1}, 1),
        preset("Right Third", "Right third of the screen", {0.67, 0}, {0.33, 1}, 1),
    };
}

// Only ever clears the selection: moving the box back to where the preset had it does not select
// the preset again.
void OutputMappingManager::updateSelectedPresetIfNeeded(const OutputMapping& mapping)
{
    if (selectedPreset.get() && !samePlacement(selectedPreset.get()->mapping, mapping))
        selectedPreset = std::nullopt;
}

// The index holds only until the list is next replaced, so callers use it at once and do not keep
// it across an await.
std::optional<qsizetype> OutputMappingManager::indexOfPreset(const QUuid& id) const
{
    for (qsizetype index = 0; index < presets->size(); ++index)
        if (presets->at(index).id == id)
            return index;
    return std::nullopt;
}

void OutputMappingManager::saveCurrentAsPreset(const QString& name, const std::optional<QString>& description)
{
    OutputMappingPreset preset(name, currentMapping, description);
    QList<OutputMappingPreset> list = presets;
    list.append(preset);
    replacePresets(std::move(list));
    selectedPreset = preset;
    // Must follow replacePresets, which raises listChanges_. Stamped with the earlier number, the
    // new preset would count as saved when a store that began before it comes back.
    markUnsaved({preset.id});
    savePresets();
    logger().info("🎯 Saved preset: {}", name.toStdString());
}

void OutputMappingManager::applyPreset(const OutputMappingPreset& preset)
{
    OutputMapping mapping = preset.mapping;
    mapping.outputResolution = canvasSize;
    currentMapping = mapping;
    publishAndNotify();
    // The assignment above has already dropped an earlier selection with another placement; this
    // preset now takes its place.
    selectedPreset = preset;
    logger().info("🎯 Applied preset: {}", preset.name.toStdString());
}

void OutputMappingManager::updatePreset(const OutputMappingPreset& preset)
{
    const std::optional<qsizetype> index = indexOfPreset(preset.id);
    if (!index)
        return;
    // The argument replaces the stored entry as a whole, so a name changed in it is stored along
    // with the current mapping. An id that is no longer in the list has ended the call before
    // this.
    OutputMappingPreset updated = preset;
    updated.updateMapping(currentMapping);
    QList<OutputMappingPreset> list = presets;
    list[*index] = updated;
    replacePresets(std::move(list));
    selectedPreset = updated;
    markUnsaved({updated.id});
    savePresets();
    logger().info("🎯 Updated preset: {}", updated.name.toStdString());
}

bool OutputMappingManager::storeEditedPreset(const OutputMappingPreset& preset)
{
    const std::optional<qsizetype> index = indexOfPreset(preset.id);
    if (!index)
        return false;
    OutputMappingPreset edited = preset;
    edited.updatedAt = QDateTime::currentDateTimeUtc();
    QList<OutputMappingPreset> list = presets;
    list[*index] = edited;
    replacePresets(std::move(list));
    // selectedPreset is a copy of its own and has to be refreshed after the edit. The edit leaves
    // currentMapping alone, so the preset stays selected only if its new placement is still the
    // one in use.
    if (selectedPreset.get() && selectedPreset.get()->id == edited.id)
        selectedPreset = samePlacement(edited.mapping, currentMapping) ? std::optional(edited) : std::nullopt;
    markUnsaved({edited.id});
    savePresets();
    logger().info("🎯 Updated preset: {}", edited.name.toStdString());
    return true;
}

void OutputMappingManager::deletePreset(const OutputMappingPreset& preset)
{
    // The argument may be an element of the list replaced below.
    deletePresets({QUuid(preset.id)});
}

// Runs change on a worker and land on the main thread, one call after another. The result is false
// only when the manager has gone, and land has then not been called. Both callables live in the
// coroutine, so references to them stay valid across the awaits.
template<class Change, class Land>
QCoro::Task<bool> OutputMappingManager::changeOffMainThread(Change change, Land land)
{
    const std::weak_ptr<char> alive = lifetime_;
    // In the order asked for: a delete and then an import compare names with the shorter list.
    const std::uint64_t turn = changesAsked_++;
    // If two changes have landed, a delete gets turn 2 and an import asked for next gets turn 3,
    // which waits until the delete raises the count to 3. It has to loop because the signal is
    // also emitted for the load and for the landing of other turns.
    while (changesLanded_ != turn) {
        co_await qCoro(this, &OutputMappingManager::presetListSettled);
        if (alive.expired())
            co_return false;
    }
    for (;;) {
        const QList<OutputMappingPreset> base = presets;
        auto working = platform::BlockingWork::run([base, &change] { return change(base); });
        auto changed = co_await std::move(working);
        if (alive.expired())
            co_return false;
        // Still sharing its data with base means the list was not replaced while the worker ran;
        // base holds that data, so its address cannot be reused meanwhile. If the list was
        // replaced, the result is stale and is worked out again from the new one. Nothing is
        // awaited between this test and land, so no edit can slip in.
        if (presets->isSharedWith(base)) {
            land(std::move(changed));
            // Raised before the signal, so that the next waiter sees its turn when it wakes.
            ++changesLanded_;
            Q_EMIT presetListSettled();
            co_return true;
        }
    }
}

// Returns before the presets are gone: the list changes later, when the removal lands.
void OutputMappingManager::deletePresets(QSet<QUuid> ids)
{
    removePresets(std::move(ids));
}

QCoro::Task<void> OutputMappingManager::removePresets(QSet<QUuid> ids)
{
    // Noted at once, so that closing before the removal lands still writes the list without these
    // presets. The ids are taken out again once it has landed.
    removalsUnderWay_.unite(ids);
    auto removing = changeOffMainThread(
        [ids](const QList<OutputMappingPreset>& list) {
            Removal removal;
            removal.kept.reserve(list.size());
            for (const OutputMappingPreset& entry : list) {
                if (!ids.contains(entry.id)) {
                    removal.kept.append(entry);
                    continue;
                }
                removal.names.append(entry.name);
                removal.ids.append(entry.id);
            }
            return removal;
        },
        [this, &ids](Removal removal) {
            // Presets that were already gone leave the list, the selection and the file untouched.
            if (removal.names.isEmpty())
                return;
            replacePresets(std::move(removal.kept));
            if (selectedPreset.get() && ids.contains(selectedPreset.get()->id))
                selectedPreset = std::nullopt;
            forgetUnsaved(removal.ids);
            savePresets();
            for (const QString& name : removal.names)
                logger().info("🎯 Deleted preset: {}", name.toStdString());
        });
    if (co_await std::move(removing))
        removalsUnderWay_.subtract(ids);
}

void OutputMappingManager::duplicatePreset(const OutputMappingPreset& preset)
{
    OutputMappingPreset copy = preset;
    // The new id is what tells the copy apart: duplicating "Top Half" twice gives two entries
    // named "Top Half Copy".
    copy.id = QUuid::createUuid();
    copy.name = preset.name + QStringLiteral(" Copy");
    QList<OutputMappingPreset> list = presets;
    list.append(copy);
    replacePresets(std::move(list));
    markUnsaved({copy.id});
    savePresets();
    logger().info("🎯 Duplicated preset: {}", copy.name.toStdString());
}

QCoro::Task<std::expected<void, QString>> OutputMappingManager::exportPresets(QString destination) const
{
    // Named before the await: GCC 12 destroys a temporary lambda inside a co_await expression twice.
    auto writing = platform::BlockingWork::run(
        [destination, list = presets.get()] { return OutputPresetFile::write(destination, list); });
    // Counted before the await, since afterwards the list may have changed or the manager may have
    // gone. The writing works on its own copy of the list, so later edits do not reach the export.
    const qsizetype count = presets->size();
    auto written = co_await std::move(writing);
    if (!written) {
        logger().error("🎯 Failed to export presets: {}", written.error().toStdString());
        co_return written;
    }
    logger().info("🎯 Exported {} presets", count);
    co_return std::expected<void, QString>();
}

// Names are compared exactly, and each added name joins the set, so a repeat within the import is
// skipped too. A list of A, B with an import of B, C, C gives A, B, C, with one added and B and C
// skipped. Additions go to the end in their own order, which importPresets relies on to find them.
OutputMappingManager::ImportMerge OutputMappingManager::mergeImport(
    const QList<OutputMappingPreset>& list, const QList<OutputMappingPreset>& imported)
{
    ImportMerge merge {list, {}};
    merge.list.reserve(list.size() + imported.size());
    QSet<QString> names;
    names.reserve(merge.list.capacity());
    for (const OutputMappingPreset& preset : list)
        names.insert(preset.name);
    for (const OutputMappingPreset& preset : imported) {
        if (names.contains(preset.name)) {
            merge.outcome.skippedNames.append(preset.name);
            continue;
        }
        names.insert(preset.name);
        merge.list.append(preset);
        ++merge.outcome.added;
    }
    return merge;
}

// Reads the document, waits for the stored list, merges, then calls store itself instead of
// savePresets, so that it can report the outcome of that very write.
QCoro::Task<std::expected<PresetImport, QString>> OutputMappingManager::importPresets(QString path)
{
    const std::weak_ptr<char> alive = lifetime_;
    const QString closed = QStringLiteral("the output mapping was closed meanwhile");
    // The file is read, decoded and merged with the list off the main thread: a long list takes a
    // while. (Named before the awaits: GCC 12 destroys a temporary lambda inside a co_await
    // expression twice.)
    auto reading = platform::BlockingWork::run([path] { return OutputPresetFile::readImport(path); });
    const auto document = co_await std::move(reading);
    if (alive.expired())
        co_return std::unexpected(closed);
    if (!document) {
        logger().error("🎯 Failed to import presets: {}", document.error().toStdString());
        co_return std::unexpected(document.error());
    }
    // Names are compared with the stored list, not with what was made while it is read.
    while (!presetsLoaded) {
        co_await qCoro(this, &OutputMappingManager::presetListSettled);
        if (alive.expired())
            co_return std::unexpected(closed);
    }
    ImportMerge merge;
    QList<QUuid> added;
    std::optional<QString> earlierFailure;
    auto merging = changeOffMainThread(
        [imported = document->presets](
            const QList<OutputMappingPreset>& list) { return mergeImport(list, imported); },
        [&](ImportMerge merged) {
            // mergeImport only appends, so the entries past the present length are the new ones:
            // with 6 presets and a merged list of 8, those at 6 and 7. This must come before
            // replacePresets, while the old length can still be read.
            for (qsizetype index = presets->size(); index < merged.list.size(); ++index)
                added.append(merged.list[index].id);
            // store puts its own outcome into presetsSaveFailure; the earlier value is kept to be
            // put back if this import cannot be saved.
            earlierFailure = presetsSaveFailure;
            replacePresets(merged.list);
            markUnsaved(added);
            merge = std::move(merged);
        });
    if (!co_await std::move(merging))
        co_return std::unexpected(closed);
    auto storing = store(std::move(merge.list));
    // store has already raised the counter by the time it first suspends, so this is the number of
    // the import's own write. Read after the await, it could include later ones.
    const std::uint64_t importStore = storesPosted_;
    auto saved = co_await std::move(storing);
    if (alive.expired())
        co_return std::unexpected(closed);
    if (!saved) {
        // Not kept in memory either: an import the file does not hold would vanish at the next start.
        // The import tells its own failure; what changed meanwhile stays.
        const QSet<QUuid> imported(added.begin(), added.end());
        // Starts from the present list and takes out the imported ids, because going back to the
        // list before the import would lose edits made during the write.
        QList<OutputMappingPreset> list = presets;
        list.removeIf([&](const OutputMappingPreset& entry) { return imported.contains(entry.id); });
        replacePresets(std::move(list));
        forgetUnsaved(added);
        presetsSaveFailure = earlierFailure;
        // A save asked for meanwhile wrote them: it is written again without them.
        if (storesPosted_ > importStore)
            savePresets();
        co_return std::unexpected(QStringLiteral("the presets could not be saved: ") + saved.error());
    }
    logger().info("🎯 Imported {} presets, added {}, skipped {} already in the list", document->presets.size(),
        merge.outcome.added, merge.outcome.skippedNames.size());
    co_return std::move(merge.outcome);
}

// Sets a flag and starts a save only if none is running. Several edits during one write therefore
// lead to a single further write of the latest list. Before the load has landed the flag just
// stays set, and loadPresets acts on it.
void OutputMappingManager::savePresets()
{
    saveWanted_ = true;
    // Before the file's list has arrived a save would write only what was made meanwhile.
    if (!saving_ && presetsLoaded)
        saveUntilCurrent();
}

QCoro::Task<void> OutputMappingManager::saveUntilCurrent()
{
    const std::weak_ptr<char> alive = lifetime_;
    saving_ = true;
    while (saveWanted_) {
        // Cleared before the write begins, so an edit made during the await sets it again and the
        // loop goes round once more. Cleared afterwards, that request would be lost. A failed
        // write is not repeated by the loop; the next request writes the whole list.
        saveWanted_ = false;
        auto storing = store(presets);
        co_await std::move(storing);
        if (alive.expired())
            co_return;
    }
    // No await lies between the last test of the flag and this line, so a request cannot fall
    // between them unnoticed.
    saving_ = false;
}

QCoro::Task<std::expected<void, QString>> OutputMappingManager::store(QList<OutputMappingPreset> list)
{
    const std::weak_ptr<char> alive = lifetime_;
    ++storesPosted_;
    // Ties this write to the state of the list it carries. If it is 7 and an edit during the write
    // is stamped 8, success clears the marks up to 7 and leaves the newer one.
    const std::uint64_t change = listChanges_;
    // Held here, not by the manager: a manager that goes meanwhile leaves the save running.
    const std::shared_ptr<platform::SerialExecutor> writer = presetWriter_;
    // Named before the await: GCC 12 destroys a temporary lambda inside a co_await expression twice.
    auto writing = writer->run(
        [file = presetFile_, list = std::move(list)]() mutable { return write(*file, std::move(list)); });
    ++savesUnderWay;
    auto saved = co_await std::move(writing);
    // Lowered before the check for a closed manager, or finishPresetSaves would wait forever for a
    // save whose manager has gone.
    --savesUnderWay;
    if (alive.expired())
        co_return saved;
    if (saved) {
        markSavedUpTo(change);
        if (presetsSaveFailure.get())
            presetsSaveFailure = std::nullopt;
    } else {
        logger().error("🎯 Failed to save presets: {}", saved.error().toStdString());
        presetsSaveFailure = saved.error();
    }
    co_return saved;
}

// Takes the writer, the file and the list by value and uses no member, as it goes on after the
// manager is destroyed. The serial writer puts it behind saves already posted. A failure can only
// be logged, with no manager left to show it.
QCoro::Task<void> OutputMappingManager::storeAfterClosing(std::shared_ptr<platform::SerialExecutor> writer,
    std::shared_ptr<OutputPresetFile> file, QList<OutputMappingPreset> list)
{
    auto writing
        = writer->run([file, list = std::move(list)]() mutable { return write(*file, std::move(list)); });
    ++savesUnderWay;
    const auto saved = co_await std::move(writing);
    --savesUnderWay;
    if (!saved)
        logger().error("🎯 Failed to save presets: {}", saved.error().toStdString());
}

std::expected<void, QString> OutputMappingManager::write(
    OutputPresetFile& file, QList<OutputMappingPreset> list)
{
    // Encoding comes first, so if it fails the function returns before the file is touched.
    const auto encoded = OutputPresetFile::encode(list);
    // Let go here: it may be the last hold on a long list.
    list = {};
    if (!encoded)
        return std::unexpected(encoded.error());
    return file.save(*encoded);
}

void OutputMappingManager::replacePresets(QList<OutputMappingPreset> list)
{
    // A second hold on the old list, so that the assignment below does not free its entries on
    // this thread; the hold is then handed to the background.
    QList<OutputMappingPreset> replaced = presets;
    presets = std::move(list);
    // This number orders edits against saves, so it must rise before markUnsaved or store reads
    // it.
    ++listChanges_;
    // Not on the writer: a long save there would keep every replaced list meanwhile.
    platform::releaseInBackground(std::move(replaced));
}

void OutputMappingManager::markUnsaved(const QList<QUuid>& ids)
{
    if (ids.isEmpty())
        return;
    QSet<QUuid> unsaved = unsavedPresets;
    for (const QUuid& id : ids) {
        // Marking an id again moves its stamp forward, so a preset edited once more during a save
        // stays unsaved when that save returns.
        unsavedSince_.insert(id, listChanges_);
        unsaved.insert(id);
    }
    unsavedPresets = std::move(unsaved);
}

void OutputMappingManager::forgetUnsaved(const QList<QUuid>& ids)
{
    QSet<QUuid> unsaved = unsavedPresets;
    bool changed = false;
    for (const QUuid& id : ids) {
        unsavedSince_.remove(id);
        // Notes whether an id was really in the set, so that the property is assigned only when
        // its content changes.
        changed |= unsaved.remove(id);
    }
    if (changed)
        unsavedPresets = std::move(unsaved);
}

// With A stamped 4 and B stamped 6, a save of state 5 clears A and keeps B. The ids are collected
// first because forgetUnsaved removes entries from the map being walked.
void OutputMappingManager::markSavedUpTo(std::uint64_t change)
{
    QList<QUuid> saved;
    for (auto entry = unsavedSince_.cbegin(); entry != unsavedSince_.cend(); ++entry)
        if (entry.value() <= change)
            saved.append(entry.key());
    forgetUnsaved(saved);
}

// The path is taken by value because the coroutine goes on after the constructor, and the
// reference it was given, have ended.
QCoro::Task<void> OutputMappingManager::loadPresets(QString earlierPresetsPath)
{
    const std::weak_ptr<char> alive = lifetime_;
    struct Loaded {
        std::optional<QString> moveFailure;
        bool exists = false;
        std::optional<DecodedPresets> decoded;
        std::optional<QString> damage;
    };
    // A long file takes seconds to read and decode. The writer holds the file: this manager posts
    // nothing else to it before the load has landed, and what a closed one left to write comes first.
    // Held here: a manager closed meanwhile does not wait for the read.
    const std::shared_ptr<platform::SerialExecutor> writer = presetWriter_;
    auto loading = writer->run([file = presetFile_, earlierPresetsPath] {
        Loaded loaded;
        // The order counts: the earlier store is moved first, so that the existence check and the
        // load look at the path it was moved to. The damage is asked for after the load has read
        // the file.
        loaded.moveFailure = OutputPresetFile::moveEarlierStore(earlierPresetsPath, file->path());
        loaded.exists = QFileInfo::exists(file->path());
        loaded.decoded = file->load();
        loaded.damage = file->damage();
        return loaded;
    });
    Loaded loaded = co_await std::move(loading);
    if (alive.expired())
        co_return;
    if (loaded.moveFailure)
        logger().error("🎯 {}", loaded.moveFailure->toStdString());
    if (loaded.damage)
        logger().error("🎯 Failed to load presets: {}", loaded.damage->toStdString());
    else if (!loaded.exists)
        logger().info("🎯 No saved presets found, using defaults");
    QStringList notices;
    for (const std::optional<QString>& notice : {loaded.moveFailure, loaded.damage})
        if (notice)
            notices.append(*notice);
    presetsFileNotice = notices.isEmpty() ? std::nullopt : std::optional(notices.join(QLatin1Char('\n')));
    QList<OutputMappingPreset> list = loaded.decoded ? std::move(loaded.decoded->presets) : builtInPresets();
    QList<QUuid> unstored;
    if (!loaded.decoded) {
        // The built-in presets stand in for a list that could not be loaded, and no file holds
        // them yet, so they are marked as unsaved.
        for (const OutputMappingPreset& preset : list)
            unstored.append(preset.id);
        // A file that could not be read is left alone until the operator changes the list.
        if (!loaded.exists)
            saveWanted_ = true;
    } else {
        logger().info("🎯 Loaded {} presets", list.size());
    }
    // What was made while the file was read follows the stored presets.
    list.append(presets.get());
    replacePresets(std::move(list));
    markUnsaved(unstored);
    // Set before savePresets, which would otherwise only note the request, and before the signal,
    // because an import waiting for the load tests it on waking.
    presetsLoaded = true;
    if (saveWanted_)
        savePresets();
    Q_EMIT presetListSettled();
}

} // namespace tessaroy::output
