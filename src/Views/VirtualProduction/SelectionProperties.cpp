#include "Views/VirtualProduction/SelectionProperties.h"

#include "Views/VirtualProduction/PanelBlocks.h"
#include "Views/VirtualProduction/ScreenColors.h"

#include <QLabel>
#include <QVBoxLayout>

#include <numbers>

namespace tessaroy::views {

namespace {

QString propertiesTriple(const char* format, const osg::Vec3d& value, float factor = 1)
{
    // Single precision first, as the object's values are shown everywhere else.
    return QString::asprintf(format, static_cast<double>(static_cast<float>(value.x()) * factor),
        static_cast<double>(static_cast<float>(value.y()) * factor), static_cast<double>(static_cast<float>(value.z()) * factor));
}

} // namespace

QString formattedPosition(const osg::Vec3d& position) { return propertiesTriple("(%.2f, %.2f, %.2f)", position); }

QString formattedRotation(const osg::Vec3d& radians)
{
    return propertiesTriple("(%.1f°, %.1f°, %.1f°)", radians, 180.0f / std::numbers::pi_v<float>);
}

SelectionProperties::SelectionProperties(studio::VirtualStudioManager& stage, VirtualProductionState& state, QWidget* parent)
    : RebuildingPanel(parent)
    , m_stage(stage)
    , m_state(state)
{
    setObjectName(QStringLiteral("selectionProperties"));
    const auto again = [this](const auto&) { requestRebuild(); };
    subscriptions() += state.selectedObjects.didChange.connect(this, again);
    subscriptions() += stage.studioObjects.didChange.connect(this, again);
    rebuild();
}

void SelectionProperties::build(QVBoxLayout& column)
{
    const std::set<QUuid>& ids = m_state.selectedObjects;
    setVisible(!ids.empty());
    if (ids.empty())
        return;
    column.setSpacing(8);
    column.addWidget(sectionHeader("slider.horizontal.3", tr("Properties"), ScreenColors::purple));
    const auto& objects = m_stage.studioObjects.get();
    const auto first = std::ranges::find_if(objects, [&](const auto& object) { return ids.contains(object->id); });
    if (first == objects.end())
        return;
    studio::StudioObject& object = **first;
    buildSubscriptions() += object.objectWillChange.connect(this, [this] { requestRebuild(); });
    QVBoxLayout* transform = nullptr;
    column.addWidget(propertySection(tr("Transform"), transform));
    transform->addWidget(propertyRow(tr("Position"), formattedPosition(object.position)));
    transform->addWidget(propertyRow(tr("Rotation"), formattedRotation(object.rotation)));
    transform->addWidget(propertyRow(tr("Scale"), formattedPosition(object.scale)));
    QVBoxLayout* info = nullptr;
    column.addWidget(propertySection(tr("Object Info"), info));
    info->addWidget(propertyRow(tr("Name"), object.name));
    info->addWidget(propertyRow(tr("Type"), studio::studioToolName(object.type)));
    info->addWidget(propertyRow(tr("Visible"), object.isVisible ? tr("Yes") : tr("No")));
    info->addWidget(propertyRow(tr("Locked"), object.isLocked ? tr("Yes") : tr("No")));
    if (ids.size() > 1) {
        QVBoxLayout* multi = nullptr;
        column.addWidget(propertySection(tr("Multi-Selection"), multi));
        auto* more = new QLabel(tr("+ %1 more objects").arg(ids.size() - 1));
        more->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 0.7); font-size: 12px; font-weight: 500;"));
        multi->addWidget(more);
    }
}

} // namespace tessaroy::views
