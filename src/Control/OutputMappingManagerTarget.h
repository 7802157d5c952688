// The output mapping manager as the control surfaces see it; does nothing once the manager is gone.
// Main thread only.
#pragma once

#include "Control/MappingTarget.h"

#include "Output/OutputMappingManager.h"

#include <QPointer>

namespace tessaroy::control {

// Callers can hold a target for longer than the manager lives without checking for it before each
// call.
class OutputMappingManagerTarget final : public MappingTarget {
public:
    explicit OutputMappingManagerTarget(output::OutputMappingManager& manager);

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
    // Runs the change at once or not at all; nothing is queued for later. A new setter should go
    // through here so that it gets the same null check.
    template<typename Edit>
    void edit(Edit&& change)
    {
        if (manager_)
            change(*manager_);
    }

    // QPointer becomes null by itself when the QObject it points to is destroyed, where a raw
    // pointer would be left dangling.
    QPointer<output::OutputMappingManager> manager_;
};

} // namespace tessaroy::control
