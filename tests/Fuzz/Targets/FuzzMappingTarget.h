// The output mapping manager behind a control surface under fuzzing: a real manager with its presets
// in a folder of its own, and every edit a surface makes counted and its numbers checked finite on
// the way in. Made for one input; main thread.
#pragma once

#include "Control/MappingTarget.h"
#include "Control/OutputMappingManagerTarget.h"
#include "Output/OutputMappingManager.h"
#include "Platform/Observe/NotificationCenter.h"
#include "Support/PresetSavesFinished.h"

#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace tessaroy::fuzz {

class FuzzMappingTarget final : public control::MappingTarget {
public:
    FuzzMappingTarget();
    ~FuzzMappingTarget() override;

    // Edits and preset choices made so far.
    int edits() const { return edits_; }
    std::optional<float> lastOpacity() const { return lastOpacity_; }
    // Checks that the mapping in force is still one a preset can store.
    void checkMappingStorable() const;

    output::OutputMapping currentMapping() const override;
    QList<output::OutputMappingPreset> presets() const override;
    std::optional<output::OutputMappingPreset> selectedPreset() const override;
    bool isEnabled() const override;

    void setPosition(QPointF position) override;
    void setSize(QSizeF size) override;
    void setScale(double scale) override;
    void setRotation(float degrees) override;
    void setOpacity(float opacity) override;
    void applyPreset(const output::OutputMappingPreset& preset) override;
    void fitToScreen() override;
    void centerOutput() override;
    void resetMapping() override;
    void toggleMappingPanel() override;
    void setEnabled(bool enabled) override;

private:
    void countEdit(bool valuesFinite);

    QTemporaryDir folder_;
    test::PresetSavesFinished savesFinished_;
    platform::NotificationCenter notifications_;
    std::unique_ptr<output::OutputMappingManager> manager_;
    std::unique_ptr<control::OutputMappingManagerTarget> target_;
    int edits_ = 0;
    std::optional<float> lastOpacity_;
};

} // namespace tessaroy::fuzz
