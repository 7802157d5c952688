// The one output mapping of a production: where the program picture sits on the external output,
// the editor's display and editing flags, and the mapping presets with the selected one, kept in the
// presets file. Every edit clamps its arguments (sizes never below 0.01, so never zero, negative or
// NaN), publishes the new mapping and posts "outputMappingDidChange" with the mapping under "mapping";
// the selection is dropped as soon as the mapping no longer equals the selected preset's.
//
// The presets file is read and decoded on the presets' writer: until the list arrives it holds only the
// presets made meanwhile, which then follow the stored ones and are saved with them. A manager that goes
// while a save runs or is asked for leaves it to the writer, which the next manager's read waits behind.
//
// Created by the production's outputs, owned with the production. Main thread only.
#pragma once

#include "Output/MappingParameter.h"
#include "Output/OutputMapping.h"
#include "Output/OutputMappingPreset.h"
#include "Output/OutputPresetFile.h"

#include "Devices/GraphicsInitializationError.h"
#include "Platform/Gfx/CommandQueue.h"
#include "Platform/Gfx/Device.h"
#include "Platform/Log/Logger.h"
#include "Platform/Observe/NotificationCenter.h"
#include "Platform/Observe/ObservableObject.h"
#include "Platform/Observe/Published.h"
#include "Platform/Observe/SubscriptionBag.h"
#include "Platform/Runtime/SerialExecutor.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <qcoro/qcorotask.h>

#include <expected>
#include <memory>
#include <optional>

namespace tessaroy::output {

// What an import brought in: the presets appended, and those left out because a preset of that name
// is in the list already.
struct PresetImport {
    int added = 0;
    QStringList skippedNames;
};

class OutputMappingManager final : public QObject, public platform::ObservableObject {
    Q_OBJECT
public:
    static inline const QString didChangeNotification = QStringLiteral("outputMappingDidChange");
    static inline const QString mappingKey = QStringLiteral("mapping");
    static constexpr double minimumSize = 0.01;

    static QString defaultPresetsPath() { return OutputPresetFile::defaultPath(); }
    // Fails when the device gives no command queue; then no file is touched. A store that earlier
    // builds left at `earlierPresetsPath` is moved to `presetsPath` first (see OutputPresetFile).
    static std::expected<std::unique_ptr<OutputMappingManager>, devices::GraphicsInitializationError> make(
        std::shared_ptr<platform::Device> device, QString presetsPath = defaultPresetsPath(),
        platform::NotificationCenter& notifications = platform::NotificationCenter::shared(),
        const QString& earlierPresetsPath = {});
    ~OutputMappingManager() override;

    platform::Published<OutputMapping> currentMapping {this, OutputMapping()};
    platform::Published<QList<OutputMappingPreset>> presets {this, {}};
    platform::Published<std::optional<OutputMappingPreset>> selectedPreset {this, std::nullopt};
    platform::Published<bool> isEnabled {this, true};
    platform::Published<bool> isDragging {this, false};
    platform::Published<bool> isResizing {this, false};
    platform::Published<bool> snapToEdges {this, true};
    platform::Published<double> snapThreshold {this, 10};
    platform::Published<bool> showGizmo {this, true};
    platform::Published<bool> showGrid {this, false};
    platform::Published<double> gridOpacity {this, 0.3};
    platform::Published<bool> isScrubbingX {this, false};
    platform::Published<bool> isScrubbingY {this, false};
    platform::Published<bool> isScrubbingW {this, false};
    platform::Published<bool> isScrubbingH {this, false};
    platform::Published<double> scrubStartValue {this, 0};
    platform::Published<double> scrubSensitivity {this, 1.0};
    platform::Published<bool> precisionMode {this, false};
    platform::Published<bool> livePreviewEnabled {this, true};
    platform::Published<double> previewOpacity {this, 1.0};
    platform::Published<bool> showBounds {this, true};
    platform::Published<QColor> boundsColor {this, QColor(255, 204, 0)};
    platform::Published<bool> showCenterCross {this, false};
    // The pixel size normalised values refer to.
    platform::Published<QSizeF> canvasSize {this, QSizeF(1920, 1080)};
    // What the operator should know of the presets file from the start: what it held that could not
    // be read, or where the presets of an earlier build stayed.
    platform::Published<std::optional<QString>> presetsFileNotice {this, std::nullopt};
    // Why the last change of the preset list could not be written to the presets file; cleared by
    // the next write that succeeds. The change stays in memory meanwhile.
    platform::Published<std::optional<QString>> presetsSaveFailure {this, std::nullopt};
    // The presets whose present form the presets file does not hold: lost at quitting unless a later
    // write succeeds.
    platform::Published<QSet<QUuid>> unsavedPresets {this, {}};
    // Whether the presets file has been read (or found missing or unreadable); until then no view may
    // take the list for the stored one.
    platform::Published<bool> presetsLoaded {this, false};
    // Whether the full output mapping panel is open; the panel's windows follow it.
    platform::Published<bool> showMappingPanel {this, false};

    const std::shared_ptr<platform::Device>& metalDevice() const { return device_; }
    const std::shared_ptr<platform::CommandQueue>& metalCommandQueue() const { return commandQueue_; }
    const QString& presetsPath() const { return presetFile_->path(); }
    // A save of the preset list is under way or asked for.
    bool savingPresets() const { return saving_ || saveWanted_ || changesAsked_ != changesLanded_; }

    // Edits; all take normalised values.
    void setPosition(QPointF position);
    void setPositionX(double x);
    void setPositionY(double y);
    void setSize(QSizeF size);
    void setWidth(double width);
    void setHeight(double height);
    void setScale(double scale);
    void setRotation(float degrees);
    void setOpacity(float opacity);
    void fitToScreen();
    void centerOutput();
    void resetMapping();
    void toggleAspectRatioLock();
    void toggleMappingPanel();
    void showPanel() { showMappingPanel = true; }
    void hidePanel() { showMappingPanel = false; }
    // Replaces the mapping as it is and announces nothing to the output.
    void updateMapping(const OutputMapping& mapping);

    void startScrubbing(MappingParameter parameter, double initialValue);
    void stopScrubbing();
    void setPrecisionMode(bool on);

    bool hasSignificantMapping() const;
    // "Pos: (X, Y) Size: W×H" in canvas pixels, whole numbers toward zero.
    QString mappingDescription() const;
    QPointF pixelPosition() const;
    QSizeF pixelSize() const;
    static bool validateMapping(const OutputMapping& mapping);

    // Presets.
    void saveCurrentAsPreset(const QString& name, const std::optional<QString>& description);
    void applyPreset(const OutputMappingPreset& preset);
    void updatePreset(const OutputMappingPreset& preset);
    // Replaces the stored preset of the same id by this record, mapping included (so a rename keeps
    // the stored mapping); it stays selected only while it matches the mapping in force. False when
    // no stored preset has that id.
    bool storeEditedPreset(const OutputMappingPreset& preset);
    void deletePreset(const OutputMappingPreset& preset);
    // Each preset whose id is given, in one change of the list and one save; `ids` is a copy, as the
    // selection it often comes from changes with the list. The shorter list is made off the main thread
    // and takes the place of the list a moment later.
    void deletePresets(QSet<QUuid> ids);
    void duplicatePreset(const OutputMappingPreset& preset);
    // Writes every preset to `destination`, encoded and written off the main thread; the reason when it
    // cannot.
    QCoro::Task<std::expected<void, QString>> exportPresets(QString destination) const;
    // Appends the document's presets whose names are not in the list yet (read with fresh ids, so
    // none collides) and writes the list. A document with any fault (not a regular file, too large,
    // cut short, not a preset collection, more presets than one import may add, a preset that does
    // not read or holds values out of range) is refused whole, with where and why; so is an import
    // that could not be written, which then adds nothing. The file is read and decoded off the main
    // thread; the list changes on it when the reading is done.
    QCoro::Task<std::expected<PresetImport, QString>> importPresets(QString path);

    static QList<OutputMappingPreset> builtInPresets();
    // The one thread every manager reads and writes its presets file on, in the order asked for; it ends
    // once no manager and no save under way holds it. Main thread only.
    static std::shared_ptr<platform::SerialExecutor> presetsWriter();
    // Turns the main loop until every save posted to the writer is written and its outcome taken: for
    // the end of the process, once no manager is left.
    static void finishPresetSaves();

Q_SIGNALS:
    // The presets file's list has arrived, a change worked out off the main thread has taken the list's
    // place, or the manager is going.
    void presetListSettled();

private:
    OutputMappingManager(std::shared_ptr<platform::Device> device,
        std::shared_ptr<platform::CommandQueue> commandQueue, QString presetsPath,
        platform::NotificationCenter& notifications, const QString& earlierPresetsPath);

    void publishAndNotify();
    void storePosition(QPointF position);
    // Saves the list as it is once the save under way, if any, is done; changes made meanwhile go into
    // one save. The presets stay marked unsaved until the file holds them.
    void savePresets();
    QCoro::Task<void> saveUntilCurrent();
    // Encodes and writes `list` on the presets' writer, after every save asked for before, then takes
    // the outcome as the store's on the main thread.
    QCoro::Task<std::expected<void, QString>> store(QList<OutputMappingPreset> list);
    // The save of a manager that went: the writer and the file are held until it is written.
    static QCoro::Task<void> storeAfterClosing(std::shared_ptr<platform::SerialExecutor> writer,
        std::shared_ptr<OutputPresetFile> file, QList<OutputMappingPreset> list);
    static std::expected<void, QString> write(OutputPresetFile& file, QList<OutputMappingPreset> list);
    struct ImportMerge {
        QList<OutputMappingPreset> list;
        PresetImport outcome;
    };
    // The list with the imported presets whose names it does not hold yet, in linear time.
    static ImportMerge mergeImport(
        const QList<OutputMappingPreset>& list, const QList<OutputMappingPreset>& imported);
    struct Removal {
        QList<OutputMappingPreset> kept;
        QStringList names;
        QList<QUuid> ids;
    };
    QCoro::Task<void> removePresets(QSet<QUuid> ids);
    // Hands `land` what `change` makes of the list, worked out on a pool thread (copying a long list
    // takes a while) and again while the list changed meanwhile, after every change asked for before;
    // false when the manager went meanwhile.
    template<class Change, class Land>
    QCoro::Task<bool> changeOffMainThread(Change change, Land land);
    QCoro::Task<void> loadPresets(QString earlierPresetsPath);
    // Publishes `list`; the list it replaces is let go on a pool thread, as freeing a long one takes a while.
    void replacePresets(QList<OutputMappingPreset> list);
    // Marks follow what changed, never the whole list: `ids` were changed now, or are gone from it.
    void markUnsaved(const QList<QUuid>& ids);
    void forgetUnsaved(const QList<QUuid>& ids);
    // The file holds the list as it was after `change`.
    void markSavedUpTo(std::uint64_t change);
    void updateSelectedPresetIfNeeded(const OutputMapping& mapping);
    std::optional<qsizetype> indexOfPreset(const QUuid& id) const;

    static const platform::Logger& logger();

    std::shared_ptr<platform::Device> device_;
    std::shared_ptr<platform::CommandQueue> commandQueue_;
    // Shared with the saves and the read on the writer, which may outlive the manager.
    std::shared_ptr<OutputPresetFile> presetFile_;
    // Changes of the list counted, and for each unsaved preset the change that last touched it.
    std::uint64_t listChanges_ = 0;
    QHash<QUuid, std::uint64_t> unsavedSince_;
    std::uint64_t changesAsked_ = 0;
    std::uint64_t changesLanded_ = 0;
    // Deletes asked for whose shorter list is still being built.
    QSet<QUuid> removalsUnderWay_;
    bool saving_ = false;
    bool saveWanted_ = false;
    std::uint64_t storesPosted_ = 0;
    // Encoding a long list and writing it take seconds; they run here, in order.
    std::shared_ptr<platform::SerialExecutor> presetWriter_ = presetsWriter();
    platform::NotificationCenter& notifications_;
    platform::SubscriptionBag subscriptions_;
    // Expires with the manager, for an import that finishes reading after it.
    std::shared_ptr<char> lifetime_ = std::make_shared<char>();
};

} // namespace tessaroy::output
