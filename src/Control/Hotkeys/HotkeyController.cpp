/*
 * Takes the table's key combinations through a KeyGrabber and turns each press into a call on the
 * output mapping. The constructor connects the press callback and fills the table, but no key is
 * taken before enableHotkeys(). A press passes through handleKeyPress(), actionFor() and
 * executeHotkeyAction(). hotkeyMappings_ and registeredHotkeys match index for index, so a change
 * to one needs the same change to the other, and while enabled it also grabs the whole table
 * afresh.
 */
#include "Control/Hotkeys/HotkeyController.h"

#include "Control/Hotkeys/DefaultHotkeys.h"

#include "Platform/Log/Logger.h"

#include <algorithm>

namespace tessaroy::control {

namespace {

const platform::Logger& hotkeyLog()
{
    static const platform::Logger log("com.tessaroy.app", "Hotkeys");
    return log;
}

} // namespace

HotkeyController::HotkeyController(std::unique_ptr<KeyGrabber> grabber, QObject* parent)
    : QObject(parent)
    , grabber_(std::move(grabber))
{
    grabber_->pressed = [this](KeyCombination press) { handleKeyPress(press); };
    checkAccessibilityPermission();
    setupDefaultHotkeys();
}

HotkeyController::~HotkeyController()
{
    disableHotkeys();
}

// Runs at construction and again on enabling, so a cause that has since gone away is noticed. When
// the grabber is available this empties unavailableReason, which also clears the text left by an
// earlier attempt that took no key.
void HotkeyController::checkAccessibilityPermission()
{
    const std::optional<QString> reason = grabber_->unavailableReason();
    hasAccessibilityPermission = !reason;
    unavailableReason = reason.value_or(QString());
    if (reason)
        hotkeyLog().error("⌨️ {} - hotkeys will be disabled", platform::logPublic(*reason));
}

void HotkeyController::enableHotkeys()
{
    if (isEnabled)
        return;
    checkAccessibilityPermission();
    if (!hasAccessibilityPermission) {
        hotkeyLog().error("⌨️ Cannot enable hotkeys - {}", platform::logPublic(unavailableReason.get()));
        return;
    }
    // One key is enough to count as enabled. If 3 of the 16 default rows are refused, 13 work and
    // failedHotkeys names the other three. With none taken, isEnabled stays false and the list of
    // failures remains readable.
    if (grabAll() == 0) {
        unavailableReason = QStringLiteral("No hotkey could be taken");
        hotkeyLog().error("⌨️ Failed to grab any hotkey");
        return;
    }
    isEnabled = true;
    hotkeyLog().info("⌨️ Hotkey controller enabled");
}

// Releases everything first, so that the grabs follow the table even after a row was removed, and
// returns how many rows were taken. A row without a combination is passed over: it is neither
// counted nor listed as failed.
qsizetype HotkeyController::grabAll()
{
    grabber_->ungrabAll();
    QStringList failed;
    qsizetype taken = 0;
    for (const HotkeyMapping& row : hotkeyMappings_) {
        const std::optional<KeyCombination> combination = row.combination();
        if (!combination)
            continue;
        const std::expected<void, QString> grabbed = grabber_->grab(*combination);
        if (grabbed) {
            ++taken;
        } else {
            failed.append(QStringLiteral("%1: %2").arg(row.description, grabbed.error()));
            hotkeyLog().error("⌨️ Hotkey not available: {}", platform::logPublic(failed.constLast()));
        }
    }
    // Assigned once after the loop, so the previous list stands until the pass is complete.
    failedHotkeys = failed;
    return taken;
}

void HotkeyController::disableHotkeys()
{
    if (!isEnabled)
        return;
    grabber_->ungrabAll();
    failedHotkeys = QStringList();
    isEnabled = false;
    hotkeyLog().info("⌨️ Hotkey controller disabled");
}

// The first matching row wins. Custom rows are appended after the defaults, so one that repeats a
// default combination has no effect until the default row is removed.
std::optional<HotkeyAction> HotkeyController::actionFor(KeyCombination press) const
{
    const auto row = std::ranges::find_if(hotkeyMappings_, [press](const HotkeyMapping& mapping) {
        return mapping.matches(press);
    });
    if (row == hotkeyMappings_.cend())
        return std::nullopt;
    return row->action;
}

bool HotkeyController::handleKeyPress(KeyCombination press)
{
    const std::optional<HotkeyAction> action = actionFor(press);
    if (action)
        executeHotkeyAction(*action);
    // True means that a row matched, not that anything changed: without a manager, or with a
    // preset index past the end, it is still true.
    return action.has_value();
}

void HotkeyController::executeHotkeyAction(HotkeyAction action)
{
    if (!manager_)
        return;
    using Kind = HotkeyAction::Kind;
    switch (action.kind) {
    case Kind::togglePanel: manager_->toggleMappingPanel(); break;
    case Kind::fitToScreen: manager_->fitToScreen(); break;
    case Kind::centerOutput: manager_->centerOutput(); break;
    case Kind::resetMapping: manager_->resetMapping(); break;
    case Kind::toggleEnabled: manager_->setEnabled(!manager_->isEnabled()); break;
    case Kind::applyPreset: {
        const QList<output::OutputMappingPreset> presets = manager_->presets();
        // The digit rows exist however many presets there are. With three presets, digit 9 asks
        // for index 8 and nothing is applied.
        if (action.presetIndex >= 0 && action.presetIndex < presets.size())
            manager_->applyPreset(presets.at(action.presetIndex));
        break;
    }
    case Kind::nextPreset: stepPreset(1); break;
    case Kind::previousPreset: stepPreset(-1); break;
    }
    hotkeyLog().info("⌨️ Executed hotkey action");
}

// From the selected preset one step on, wrapping; from no selection (or one no longer listed) to the
// first preset going forward and to the last going back.
void HotkeyController::stepPreset(int direction)
{
    // Relies on the null check in executeHotkeyAction(), so manager_ must be set before this is
    // called.
    const QList<output::OutputMappingPreset> presets = manager_->presets();
    if (presets.isEmpty())
        return;
    const std::optional<output::OutputMappingPreset> selected = manager_->selectedPreset();
    const auto found = selected ? std::ranges::find_if(presets,
                                      [&selected](const output::OutputMappingPreset& preset) {
                                          // Compared by id alone, so a selected preset whose other
                                          // values differ from the listed one is still found.
                                          return preset.id == selected->id;
                                      })
                                : presets.cend();
    qsizetype next = direction > 0 ? 0 : presets.size() - 1;
    if (found != presets.cend()) {
        const qsizetype position = found - presets.cbegin();
        // Adding the size keeps the sum from going negative. With 5 presets, back from 0 gives (0
        // - 1 + 5) % 5 = 4, and forward from 4 gives (4 + 1 + 5) % 5 = 0.
        next = (position + direction + presets.size()) % presets.size();
    }
    manager_->applyPreset(presets.at(next));
}

void HotkeyController::setupDefaultHotkeys()
{
    // Replaces the whole table and grabs nothing, which suits the constructor, where hotkeys are
    // still disabled.
    hotkeyMappings_ = defaultHotkeys();
    QStringList descriptions;
    for (const HotkeyMapping& row : hotkeyMappings_)
        descriptions.append(row.description);
    registeredHotkeys = descriptions;
    hotkeyLog().info("⌨️ Setup {} default hotkeys", hotkeyMappings_.size());
}

void HotkeyController::addCustomHotkey(
    int keyCode, ModifierFlags modifiers, HotkeyAction action, const QString& description)
{
    // Appended last in both lists to keep their indexes aligned. The combination is not compared
    // with existing rows.
    hotkeyMappings_.append({keyCode, modifiers, action, description});
    QStringList descriptions = registeredHotkeys;
    descriptions.append(description);
    registeredHotkeys = descriptions;
    if (isEnabled)
        grabAll();
    hotkeyLog().info("⌨️ Added custom hotkey: {}", platform::logPublic(description));
}

void HotkeyController::removeHotkey(qsizetype index)
{
    if (index < 0 || index >= hotkeyMappings_.size())
        return;
    // The row is taken out by value because its description is still needed for the log line. The
    // index counts through defaults and custom rows alike, and later rows move down by one.
    const HotkeyMapping removed = hotkeyMappings_.takeAt(index);
    QStringList descriptions = registeredHotkeys;
    descriptions.removeAt(index);
    registeredHotkeys = descriptions;
    // Grabbing the table again is what gives the removed key back; while disabled there is nothing
    // to release.
    if (isEnabled)
        grabAll();
    hotkeyLog().info("⌨️ Removed hotkey: {}", platform::logPublic(removed.description));
}

} // namespace tessaroy::control
