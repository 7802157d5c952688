// What a control surface may do to the output mapping: read the mapping and the presets, make the
// edits and apply presets. The output mapping manager stands behind it in the program; tests record
// the calls instead. Main thread only.
#pragma once

#include "Output/OutputMapping.h"
#include "Output/OutputMappingPreset.h"

#include <QList>

#include <optional>

namespace tessaroy::control {

class MappingTarget {
public:
    virtual ~MappingTarget() = default;

    virtual output::OutputMapping currentMapping() const = 0;
    virtual QList<output::OutputMappingPreset> presets() const = 0;
    virtual std::optional<output::OutputMappingPreset> selectedPreset() const = 0;
    virtual bool isEnabled() const = 0;

    virtual void setPosition(QPointF position) = 0;
    virtual void setSize(QSizeF size) = 0;
    virtual void setScale(double scale) = 0;
    virtual void setRotation(float degrees) = 0;
    virtual void setOpacity(float opacity) = 0;
    virtual void applyPreset(const output::OutputMappingPreset& preset) = 0;
    virtual void fitToScreen() = 0;
    virtual void centerOutput() = 0;
    virtual void resetMapping() = 0;
    virtual void toggleMappingPanel() = 0;
    virtual void setEnabled(bool enabled) = 0;
};

} // namespace tessaroy::control
