/*
 * Shows the properties of one selected object in a card, with a count of the others, and hides
 * itself while nothing is selected. Changes to the selection, to the stage's list or to the object
 * shown all end in requestRebuild(), and build() then reads everything afresh. The stage and state
 * are held by reference and must outlive the panel.
 */
#include "Views/VirtualProduction/SelectionProperties.h"

#include "Views/Controls/DropShadow.h"
#include "Views/VirtualProduction/PanelBlocks.h"
#include "Views/VirtualProduction/RoundedCard.h"
#include "Views/VirtualProduction/ScreenColors.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <numbers>

namespace tessaroy::views {

namespace {

const TahoeDesign::ShadowStyle propertiesShadow {TahoeDesign::withOpacity(Qt::black, 0.1), 8, 0, 2};

// `format` must hold exactly three floating-point conversions. The factor is applied in single
// precision too, before the widening that the variable arguments need.
QString propertiesTriple(const char* format, const osg::Vec3d& value, float factor = 1)
{
    // Single precision first, as the object's values are shown everywhere else.
    return QString::asprintf(format, static_cast<double>(static_cast<float>(value.x()) * factor),
        static_cast<double>(static_cast<float>(value.y()) * factor),
        static_cast<double>(static_cast<float>(value.z()) * factor));
}

} // namespace

QString formattedPosition(const osg::Vec3d& position)
{
    return propertiesTriple("(%.2f, %.2f, %.2f)", position);
}

QString formattedRotation(const osg::Vec3d& radians)
{
    // Radians become degrees by about 57.2958: a turn of 1.5708 about x shows as 90.0°.
    return propertiesTriple("(%.1f°, %.1f°, %.1f°)", radians, 180.0f / std::numbers::pi_v<float>);
}

SelectionProperties::SelectionProperties(
    studio::VirtualStudioManager& stage, VirtualProductionState& state, QWidget* parent)
    : RebuildingPanel(parent)
    , m_stage(stage)
    , m_state(state)
{
    setObjectName(QStringLiteral("selectionProperties"));
    const auto again = [this](const auto&) { requestRebuild(); };
    subscriptions() += state.selectedObjects.didChange.connect(this, again);
    subscriptions() += stage.studioObjects.didChange.connect(this, again);
    // The first build belongs here: build() needs both references set, and the base constructor
    // could not have reached this class's override.
    rebuild();
}

void SelectionProperties::build(QVBoxLayout& column)
{
    const std::set<QUuid>& ids = m_state.selectedObjects;
    // The subscriptions stay while the panel is hidden, so the next selection brings it back.
    setVisible(!ids.empty());
    if (ids.empty())
        return;
    auto* card = new RoundedCard(16, TahoeDesign::Material::ultraThin, 0.5);
    card->setObjectName(QStringLiteral("propertiesCard"));
    card->setGraphicsEffect(dropShadow(propertiesShadow, card));
    column.addWidget(card);
    card->addPart(sectionHeader("slider.horizontal.3", tr("Properties"), ScreenColors::purple));
    auto* area = new RoundedCard(12, TahoeDesign::Material::regular, 0.5);
    area->setObjectName(QStringLiteral("propertiesArea"));
    card->addPart(area);
    auto* sections = new QWidget;
    auto* content = new QVBoxLayout(sections);
    content->setContentsMargins(20, 20, 20, 20);
    content->setSpacing(16);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("propertiesScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Clears the scroll area, its viewport and the sections, so that the area card's material
    // shows through.
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    scroll->setWidget(sections);
    area->addPart(scroll);
    const auto& objects = m_stage.studioObjects.get();
    // Picks by the stage's order, not by the order of selecting. If no selected id is on the
    // stage, the card stays without sections.
    const auto first
        = std::ranges::find_if(objects, [&](const auto& object) { return ids.contains(object->id); });
    if (first != objects.end())
        describe(**first, *content);
    // The panel's column scrolls: the sections show whole.
    scroll->setMinimumHeight(sections->sizeHint().height());
}

void SelectionProperties::describe(studio::StudioObject& object, QVBoxLayout& content)
{
    // Lasts until the next build, which clears it, so an object no longer shown is no longer
    // followed. The queued rebuild reads the values after the code that raised the signal has
    // returned.
    buildSubscriptions() += object.objectWillChange.connect(this, [this] { requestRebuild(); });
    QVBoxLayout* transform = nullptr;
    content.addWidget(propertySection(tr("Transform"), transform));
    transform->addWidget(propertyRow(tr("Position"), formattedPosition(object.position)));
    transform->addWidget(propertyRow(tr("Rotation"), formattedRotation(object.rotation)));
    // Scale shares the position's format, two decimals and no unit: "(1.00, 1.00, 1.00)".
    transform->addWidget(propertyRow(tr("Scale"), formattedPosition(object.scale)));
    QVBoxLayout* info = nullptr;
    content.addWidget(propertySection(tr("Object Info"), info));
    info->addWidget(propertyRow(tr("Name"), object.name));
    info->addWidget(propertyRow(tr("Type"), studio::studioToolName(object.type)));
    info->addWidget(propertyRow(tr("Visible"), object.isVisible ? tr("Yes") : tr("No")));
    info->addWidget(propertyRow(tr("Locked"), object.isLocked ? tr("Yes") : tr("No")));
    // Counts selected ids, less the one described: three selected show "+ 2 more objects", and a
    // single one adds no section.
    const std::size_t selected = m_state.selectedObjects->size();
    if (selected > 1) {
        QVBoxLayout* multi = nullptr;
        content.addWidget(propertySection(tr("Multi-Selection"), multi));
        QLabel* more
            = panelText(tr("+ %1 more objects").arg(selected - 1), TahoeDesign::withOpacity(Qt::white, 0.7),
                platform::font(platform::FontRole::footnote, QFont::Medium));
        more->setObjectName(QStringLiteral("multiSelectionCount"));
        multi->addWidget(more);
    }
}

} // namespace tessaroy::views
