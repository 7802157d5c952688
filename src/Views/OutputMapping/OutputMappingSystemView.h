// The overview of the output system: a header with the mapping in canvas pixels and whether mapping,
// OSC, MIDI and the hotkeys are active, over a scrolling column of groups: "Output Mapping" (the
// switch, quick actions and a read-out), "External Control" (on demand), "Presets" (the current one
// and tiles for the first six) and "System Status". Every state shown is what the manager and the
// control surfaces report; nothing is kept but which group and sheet is open. The manager and the
// surfaces must outlive it. Main thread only.
#pragma once

#include "Output/OutputMappingManager.h"
#include "Views/Monitor/CoalescedRefresh.h"
#include "Views/OutputMapping/ControlSurface.h"

#include "Platform/Observe/SubscriptionBag.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <functional>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tessaroy::views {

class OutputStatusIndicator;
class OutputStatusRow;
class SystemControlGroup;

class OutputMappingSystemView final : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> openVisualEditor;
        std::function<void()> openSetupGuide;
    };

    OutputMappingSystemView(output::OutputMappingManager& mappingManager, ControlSurfaces surfaces,
        Actions actions, QWidget* parent = nullptr);

    // Header: "Mapping", "OSC", "MIDI", "Keys".
    QList<OutputStatusIndicator*> indicators() const { return indicators_; }
    QCheckBox* enabledSwitch() const { return enabled_; }
    QPushButton* showAdvancedButton() const { return showAdvanced_; }
    QList<QPushButton*> mappingActions() const { return mappingActions_; }
    // "Position:", "Size:", "Scale:", "Rotation:" lines.
    QList<QLabel*> readout() const { return readout_; }
    SystemControlGroup* externalControl() const { return control_; }
    QLabel* currentPreset() const { return currentPreset_; }
    QList<QPushButton*> presetTiles() const { return tiles_.mid(0, tileIDs_.size()); }
    QLabel* overflow() const { return overflow_; }
    QPushButton* managePresetsButton() const { return managePresets_; }
    QPushButton* saveCurrentButton() const { return saveCurrent_; }
    QPushButton* setupGuideButton() const { return setupGuide_; }
    QList<OutputStatusRow*> statusRows() const { return statusRows_; }
    // The open sheet; none while closed.
    QDialog* openSheet() const { return sheet_; }
    // The groups in the column as shown, by title.
    QStringList shownGroups() const;

private:
    QWidget* makeHeader();
    QGroupBox* makeMappingGroup(std::function<void()> openVisualEditor);
    QGroupBox* makePresetsGroup();
    QGroupBox* makeStatusGroup();
    void present(QDialog* sheet);
    void refresh();

    output::OutputMappingManager& mappingManager_;
    ControlSurfaces surfaces_;
    QLabel* description_ = nullptr;
    QList<OutputStatusIndicator*> indicators_;
    QCheckBox* enabled_ = nullptr;
    QPushButton* showAdvanced_ = nullptr;
    QWidget* mappingDetails_ = nullptr;
    QList<QPushButton*> mappingActions_;
    QList<QLabel*> readout_;
    SystemControlGroup* control_ = nullptr;
    QLabel* currentPreset_ = nullptr;
    QGridLayout* tileGrid_ = nullptr;
    QList<QPushButton*> tiles_;
    // The preset each shown tile applies, in the tiles' order.
    QList<QUuid> tileIDs_;
    QLabel* overflow_ = nullptr;
    QPushButton* managePresets_ = nullptr;
    QPushButton* saveCurrent_ = nullptr;
    QPushButton* setupGuide_ = nullptr;
    QList<OutputStatusRow*> statusRows_;
    QVBoxLayout* groups_ = nullptr;
    QPointer<QDialog> sheet_;
    CoalescedRefresh refreshSoon_ {this, [this] { refresh(); }};
    platform::SubscriptionBag subscriptions_;
};

} // namespace tessaroy::views
