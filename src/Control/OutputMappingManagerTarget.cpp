/*
 * Forwards each call of the mapping interface to the output mapping manager through a guarded
 * pointer. Reads test the pointer themselves and fall back to a default value, while changes go
 * through edit(), which skips them when the manager is gone. No mapping state is kept here, so a
 * read reflects what the manager holds at that moment.
 */
#include "Control/OutputMappingManagerTarget.h"

namespace tessaroy::control {

using output::OutputMappingManager;

// Taking a reference means a target starts with a manager; the pointer can become null only later.
// The manager is not owned and may be destroyed first.
OutputMappingManagerTarget::OutputMappingManagerTarget(OutputMappingManager& manager)
    : manager_(&manager)
{
}

output::OutputMapping OutputMappingManagerTarget::currentMapping() const
{
    // A default-built mapping stands in for a destroyed manager, so a caller cannot tell the two
    // cases apart from the result.
    return manager_ ? manager_->currentMapping.get() : output::OutputMapping();
}

QList<output::OutputMappingPreset> OutputMappingManagerTarget::presets() const
{
    return manager_ ? manager_->presets.get() : QList<output::OutputMappingPreset>();
}

std::optional<output::OutputMappingPreset> OutputMappingManagerTarget::selectedPreset() const
{
    return manager_ ? manager_->selectedPreset.get() : std::nullopt;
}

bool OutputMappingManagerTarget::isEnabled() const
{
    return manager_ && manager_->isEnabled;
}

void OutputMappingManagerTarget::setPosition(QPointF position)
{
    edit([position](OutputMappingManager& manager) { manager.setPosition(position); });
}

void OutputMappingManagerTarget::setSize(QSizeF size)
{
    edit([size](OutputMappingManager& manager) { manager.setSize(size); });
}

void OutputMappingManagerTarget::setScale(double scale)
{
    edit([scale](OutputMappingManager& manager) { manager.setScale(scale); });
}

void OutputMappingManagerTarget::setRotation(float degrees)
{
    edit([degrees](OutputMappingManager& manager) { manager.setRotation(degrees); });
}

void OutputMappingManagerTarget::setOpacity(float opacity)
{
    edit([opacity](OutputMappingManager& manager) { manager.setOpacity(opacity); });
}

void OutputMappingManagerTarget::applyPreset(const output::OutputMappingPreset& preset)
{
    // Capturing the preset by reference is enough because edit() runs the change before it
    // returns; a deferred change would need a copy.
    edit([&preset](OutputMappingManager& manager) { manager.applyPreset(preset); });
}

void OutputMappingManagerTarget::fitToScreen()
{
    edit([](OutputMappingManager& manager) { manager.fitToScreen(); });
}

void OutputMappingManagerTarget::centerOutput()
{
    edit([](OutputMappingManager& manager) { manager.centerOutput(); });
}

void OutputMappingManagerTarget::resetMapping()
{
    edit([](OutputMappingManager& manager) { manager.resetMapping(); });
}

void OutputMappingManagerTarget::toggleMappingPanel()
{
    edit([](OutputMappingManager& manager) { manager.toggleMappingPanel(); });
}

void OutputMappingManagerTarget::setEnabled(bool enabled)
{
    edit([enabled](OutputMappingManager& manager) { manager.isEnabled = enabled; });
}

} // namespace tessaroy::control
