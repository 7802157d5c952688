/*
 * Ties each of the workspace's two enums to a table of display and icon names. Both directions
 * read the same rows, so a name that is shown can be looked up again to give its mode.
 */
#include "Views/VirtualProduction/Workspace/StudioWorkspaceState.h"

#include "Studio/NamedCases.h"

namespace tessaroy::views {

namespace {

constexpr studio::NamedCase<TransformMode> workspaceTransformModes[] {
    {TransformMode::move, "Move", "arrow.up.and.down.and.arrow.left.and.right"},
    {TransformMode::rotate, "Rotate", "arrow.clockwise"},
    {TransformMode::scale, "Scale", "arrow.up.left.and.arrow.down.right"},
};

constexpr studio::NamedCase<ViewMode> workspaceViewModes[] {
    {ViewMode::wireframe, "Wireframe", "grid"},
    {ViewMode::solid, "Solid", "cube"},
    {ViewMode::material, "Material", "paintbrush"},
};

} // namespace

QString transformModeName(TransformMode mode) { return studio::caseName(workspaceTransformModes, mode); }

const char* transformModeIcon(TransformMode mode)
{
    return studio::namedCaseOf<TransformMode>(workspaceTransformModes, mode).icon;
}

// The viewport's modal keys, which are not the names' initials.
QString transformModeShortcut(TransformMode mode)
{
    // The enumerator's value is the index, so this order has to follow TransformMode: scale is 2
    // and gives "S". A mode added to the enum needs its key here too, or the index runs past the
    // end.
    constexpr const char* keys[] {"G", "R", "S"};
    return QString::fromLatin1(keys[static_cast<int>(mode)]);
}

std::optional<TransformMode> transformModeNamed(const QString& name)
{
    return studio::caseNamed(workspaceTransformModes, name);
}

QString viewModeName(ViewMode mode) { return studio::caseName(workspaceViewModes, mode); }

const char* viewModeIcon(ViewMode mode) { return studio::namedCaseOf<ViewMode>(workspaceViewModes, mode).icon; }

std::optional<ViewMode> viewModeNamed(const QString& name) { return studio::caseNamed(workspaceViewModes, name); }

} // namespace tessaroy::views
