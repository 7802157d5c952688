/*
 * Stands between control input and a real output mapping manager, so a fuzz run can check edits on
 * their way through. An edit is first checked and counted, then passed on to the wrapped target;
 * reads go straight through. The finite check looks at values before they arrive, while the
 * storable check looks at the mapping they leave behind, so it belongs after the edits.
 */
#include "Targets/FuzzMappingTarget.h"

#include "Output/OutputPresetFile.h"
#include "Support/EventLoop.h"
#include "Targets/FuzzCheck.h"

#include <cmath>

namespace tessaroy::fuzz {

FuzzMappingTarget::FuzzMappingTarget()
{
    auto made = output::OutputMappingManager::make(platform::Device::systemDefault(),
        folder_.filePath(output::OutputPresetFile::fileName), notifications_);
    // Must come before the dereference below: a failure aborts here with a message.
    fuzzCheck(made.has_value(), "the output mapping manager is made");
    manager_ = std::move(*made);
    // The presets file is read off the main thread.
    fuzzCheck(test::spinUntil([&] { return manager_->presetsLoaded.get(); }), "the presets are loaded");
    // Made last, as it works on the manager, which must exist first.
    target_ = std::make_unique<control::OutputMappingManagerTarget>(*manager_);
}

FuzzMappingTarget::~FuzzMappingTarget() = default;

void FuzzMappingTarget::checkMappingStorable() const
{
    fuzzCheck(output::OutputPresetFile::isStorable(manager_->currentMapping),
        "after any control input the mapping is one a preset stores");
}

// Called ahead of each forwarded edit, so a NaN or an infinity aborts the process before the
// manager sees it.
void FuzzMappingTarget::countEdit(bool valuesFinite)
{
    fuzzCheck(valuesFinite, "a value reaches the mapping only if finite");
    ++edits_;
}

output::OutputMapping FuzzMappingTarget::currentMapping() const
{
    return target_->currentMapping();
}

QList<output::OutputMappingPreset> FuzzMappingTarget::presets() const
{
    return target_->presets();
}

std::optional<output::OutputMappingPreset> FuzzMappingTarget::selectedPreset() const
{
    return target_->selectedPreset();
}

bool FuzzMappingTarget::isEnabled() const
{
    return target_->isEnabled();
}

void FuzzMappingTarget::setPosition(QPointF position)
{
    countEdit(std::isfinite(position.x()) && std::isfinite(position.y()));
    target_->setPosition(position);
}

void FuzzMappingTarget::setSize(QSizeF size)
{
    countEdit(std::isfinite(size.width()) && std::isfinite(size.height()));
    target_->setSize(size);
}

void FuzzMappingTarget::setScale(double scale)
{
    countEdit(std::isfinite(scale));
    target_->setScale(scale);
}

void FuzzMappingTarget::setRotation(float degrees)
{
    countEdit(std::isfinite(degrees));
    target_->setRotation(degrees);
}

void FuzzMappingTarget::setOpacity(float opacity)
{
    countEdit(std::isfinite(opacity));
    // Records the value as it arrived, not as the mapping ends up holding it.
    lastOpacity_ = opacity;
    target_->setOpacity(opacity);
}

void FuzzMappingTarget::applyPreset(const output::OutputMappingPreset& preset)
{
    // The preset's own values are not tested here; the edit is only counted.
    countEdit(true);
    target_->applyPreset(preset);
}

void FuzzMappingTarget::fitToScreen()
{
    countEdit(true);
    target_->fitToScreen();
}

void FuzzMappingTarget::centerOutput()
{
    countEdit(true);
    target_->centerOutput();
}

void FuzzMappingTarget::resetMapping()
{
    countEdit(true);
    target_->resetMapping();
}

void FuzzMappingTarget::toggleMappingPanel()
{
    countEdit(true);
    target_->toggleMappingPanel();
}

void FuzzMappingTarget::setEnabled(bool enabled)
{
    countEdit(true);
    target_->setEnabled(enabled);
}

} // namespace tessaroy::fuzz
