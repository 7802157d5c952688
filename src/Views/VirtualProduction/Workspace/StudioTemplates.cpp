/*
 * Names the workspace's studios, gives them keys and builds them. The order of the name list
 * decides each key, while loading compares the names themselves. Loading clears the stage before
 * it looks at the name, then builds News here from the predefined assets or passes the others to
 * the production's builder.
 */
#include "Views/VirtualProduction/Workspace/StudioTemplates.h"

#include "Views/VirtualProduction/Workspace/StudioSceneClearing.h"

#include "Production/StudioTemplateStage.h"
#include "Studio/VirtualStudioManager.h"

#include <algorithm>

namespace tessaroy::views {

QStringList studioTemplateNames()
{
    return {QStringLiteral("News"), QStringLiteral("Talk Show"), QStringLiteral("Podcast"), QStringLiteral("Concert")};
}

QKeySequence keyForTemplate(const QString& name)
{
    // Needs an entry for each template name, because the position indexes it directly: "Podcast"
    // is at position 2 and gets Ctrl+3.
    constexpr Qt::Key digits[] {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4};
    const qsizetype position = studioTemplateNames().indexOf(name);
    return position < 0 ? QKeySequence() : QKeySequence(Qt::CTRL | digits[position]);
}

void loadStudioTemplate(studio::VirtualStudioManager& manager, const QString& name)
{
    // The reset also stops a set still being built and the walls' feeds.
    manager.resetStage();
    clearVirtualCameras(manager);
    // The names are repeated here, so one added to studioTemplateNames needs its own branch, or
    // choosing it merely empties the stage.
    if (name == QStringLiteral("News"))
        createNewsStudioTemplate(manager);
    else if (name == QStringLiteral("Talk Show"))
        production::buildTemplateStage(production::StudioTemplate::talkShow, manager);
    else if (name == QStringLiteral("Podcast"))
        production::buildTemplateStage(production::StudioTemplate::podcast, manager);
    else if (name == QStringLiteral("Concert"))
        production::buildTemplateStage(production::StudioTemplate::concert, manager);
}

// Adds to what is there and clears nothing; loadStudioTemplate does the emptying first. An asset
// that is not found is skipped, and the rest is still built.
void createNewsStudioTemplate(studio::VirtualStudioManager& manager)
{
    if (const auto& walls = studio::LEDWallAsset::predefinedWalls(); !walls.empty())
        manager.addLEDWall(walls.front(), {0, 2, -5});
    const auto& pieces = studio::SetPieceAsset::predefinedPieces();
    // Takes the first match in catalogue order. The comparison is case-sensitive: "News Desk"
    // matches, "desk" does not.
    const auto desk = std::ranges::find_if(
        pieces, [](const studio::SetPieceAsset& piece) { return piece.name.contains(QStringLiteral("Desk")); });
    if (desk != pieces.end())
        manager.addSetPiece(*desk, {0, 0, -2});
    auto main = std::make_shared<studio::VirtualCamera>(QStringLiteral("Main Camera"), osg::Vec3d(0, 1.5, 4));
    auto side = std::make_shared<studio::VirtualCamera>(QStringLiteral("Side Camera"), osg::Vec3d(3, 1.5, 1));
    // Both cameras go into a copy of the list that is assigned once, so cameras already there are
    // kept.
    auto cameras = manager.virtualCameras.get();
    cameras.push_back(main);
    cameras.push_back(side);
    manager.virtualCameras = std::move(cameras);
    platform::SceneNode root = manager.scene();
    // The list does not put a camera in the scene; its node has to be attached as well, and
    // clearVirtualCameras undoes both.
    root.addChild(main->node);
    root.addChild(side->node);
}

} // namespace tessaroy::views
