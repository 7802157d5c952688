#include "Production/StudioTemplateStage.h"

#include "Studio/VirtualStudioManager.h"

#include <algorithm>
#include <variant>

namespace tessaroy::production {

namespace {

using studio::CameraAsset;
using studio::LEDWallAsset;
using studio::SetPieceAsset;

// A wall of the catalog by its exact name; a set piece by a text its name contains (the first in
// catalog order); a camera by its place in the catalog.
struct WallStep {
    const char* name;
};
struct PieceStep {
    const char* text;
    const char* alternative = nullptr;
};
struct CameraStep {
    std::size_t index;
};
struct TemplateStep {
    std::variant<WallStep, PieceStep, CameraStep> lookup;
    osg::Vec3d position;
};

const LEDWallAsset* templateWall(const char* name)
{
    const auto& walls = LEDWallAsset::predefinedWalls();
    const auto found = std::ranges::find_if(walls, [&](const auto& wall) { return wall.name == QLatin1String(name); });
    return found == walls.end() ? nullptr : &*found;
}

const SetPieceAsset* templatePiece(const PieceStep& step)
{
    const auto matches = [](const QString& name, const char* text) { return text && name.contains(QLatin1String(text)); };
    for (const auto& piece : SetPieceAsset::predefinedPieces()) {
        if (matches(piece.name, step.text) || matches(piece.name, step.alternative))
            return &piece;
    }
    return nullptr;
}

void runTemplateStep(const TemplateStep& step, studio::VirtualStudioManager& stage)
{
    if (const auto* wall = std::get_if<WallStep>(&step.lookup)) {
        if (const auto* asset = templateWall(wall->name)) {
            // The wall stands on the floor: a centre lower than half its height would sink it.
            osg::Vec3d position = step.position;
            position.y() = std::max(position.y(), asset->height / 2);
            stage.addLEDWall(*asset, position);
        }
    } else if (const auto* piece = std::get_if<PieceStep>(&step.lookup)) {
        if (const auto* asset = templatePiece(*piece))
            stage.addSetPiece(*asset, step.position);
    } else if (const auto* camera = std::get_if<CameraStep>(&step.lookup)) {
        const auto& cameras = CameraAsset::predefinedCameras();
        if (camera->index < cameras.size())
            stage.addCamera(cameras[camera->index], step.position);
    }
}

// The walls are the catalog's own: a wide main wall, the 2 m panel where a small one fits, the
// curved backdrop and two side panels for the concert.
std::vector<TemplateStep> templateSteps(StudioTemplate studioTemplate)
{
    constexpr const char* wideWall = "Broadcast Main (16:9)";
    constexpr const char* smallWall = "Portable Panel";
    switch (studioTemplate) {
    case StudioTemplate::news:
        return {{WallStep {wideWall}, {0, 2, -5}}, {PieceStep {"Desk"}, {0, 0, -3}}, {CameraStep {0}, {0, 2, 5}},
            {CameraStep {1}, {3, 2, 2}}};
    case StudioTemplate::talkShow:
        return {{WallStep {wideWall}, {0, 2, -6}}, {PieceStep {"Sofa"}, {-1.5, 0, -3}}, {PieceStep {"Chair"}, {1.2, 0, -3}},
            {CameraStep {0}, {0, 2, 5}}, {CameraStep {1}, {4, 2, 1}}};
    case StudioTemplate::podcast:
        return {{WallStep {smallWall}, {0, 1.5, -3}}, {PieceStep {"Table"}, {0, 0, -2}}, {PieceStep {"Chair"}, {-0.8, 0, -2.2}},
            {PieceStep {"Chair"}, {0.8, 0, -2.2}}, {CameraStep {0}, {0, 1.8, 3.5}}, {CameraStep {1}, {2.5, 1.8, 1}}};
    case StudioTemplate::concert:
        return {{WallStep {"Curved Backdrop"}, {0, 4, -10}}, {WallStep {"Side Panel"}, {-6, 3, -9}},
            {WallStep {"Side Panel"}, {6, 3, -9}}, {PieceStep {"Stage", "Platform"}, {0, 0, -6}}, {CameraStep {0}, {0, 3, 12}},
            {CameraStep {1}, {2, 2.5, 4}}, {CameraStep {2}, {-6, 2.5, 2}}};
    case StudioTemplate::productDemo:
        return {{WallStep {smallWall}, {0, 2, -4}}, {PieceStep {"Podium"}, {0, 0, -2.2}}, {CameraStep {0}, {0, 1.8, 3}}};
    case StudioTemplate::gaming:
        return {{WallStep {wideWall}, {0, 2.2, -5}}, {PieceStep {"Desk"}, {0, 0, -2.5}}, {PieceStep {"Chair"}, {0, 0, -2.8}},
            {CameraStep {0}, {0, 1.6, 3}}, {CameraStep {1}, {3, 1.6, 0}}};
    case StudioTemplate::custom: break;
    }
    return {};
}

} // namespace

void buildTemplateStage(StudioTemplate studioTemplate, studio::VirtualStudioManager& stage)
{
    for (const TemplateStep& step : templateSteps(studioTemplate))
        runTemplateStep(step, stage);
}

} // namespace tessaroy::production
