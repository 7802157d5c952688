// The full output mapping panel, a window of its own: a header with the export and import and close
// buttons over five sections in two columns (quick controls, position and size, scale and rotation
// beside presets and advanced), which opens large enough to show them all and scrolls only when
// made smaller. It presents the preset manager, the export and import sheet and
// the dialog that saves the current mapping as a preset. It keeps only which of those is open; every
// change goes through the manager. The manager and the surfaces must outlive it. Main thread only.
#pragma once

#include "Output/OutputMappingManager.h"
#include "Views/OutputMapping/ControlSurface.h"

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

class QToolButton;

namespace tessaroy::views {

class PanelAdvanced;
class PanelPositionSize;
class PanelPresets;
class PanelQuickControls;
class PanelScaleRotation;

class OutputMappingPanel final : public QWidget {
    Q_OBJECT
public:
    OutputMappingPanel(output::OutputMappingManager& mappingManager, ControlSurfaces surfaces,
        QWidget* parent = nullptr);

    PanelQuickControls* quickControlsSection() const { return quick_; }
    PanelPositionSize* positionSizeSection() const { return positionSize_; }
    PanelScaleRotation* scaleRotationSection() const { return scaleRotation_; }
    PanelPresets* presetsSection() const { return presets_; }
    PanelAdvanced* advancedSection() const { return advanced_; }
    QToolButton* exportImportButton() const { return exportImport_; }
    QToolButton* closeButton() const { return close_; }
    // The open sheet or dialog; none while closed.
    QDialog* presetManager() const { return presetManager_; }
    QDialog* exportImport() const { return exportImportSheet_; }
    QDialog* newPresetDialog() const { return newPresetDialog_; }
    QLineEdit* newPresetName() const { return newPresetName_; }

    void showPresetManager();
    void showExportImport();
    void showNewPresetDialog();

private:
    output::OutputMappingManager& mappingManager_;
    PanelQuickControls* quick_ = nullptr;
    PanelPositionSize* positionSize_ = nullptr;
    PanelScaleRotation* scaleRotation_ = nullptr;
    PanelPresets* presets_ = nullptr;
    PanelAdvanced* advanced_ = nullptr;
    QToolButton* exportImport_ = nullptr;
    QToolButton* close_ = nullptr;
    QPointer<QDialog> presetManager_;
    QPointer<QDialog> exportImportSheet_;
    QPointer<QDialog> newPresetDialog_;
    QPointer<QLineEdit> newPresetName_;
};

} // namespace tessaroy::views
