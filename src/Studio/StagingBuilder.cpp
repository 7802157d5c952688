/*
 * Sends a staging asset to its family's builder by category, and holds two helpers for the family
 * code. builderFor turns a name into a builder function, which the caller then invokes with asset,
 * group and look. addBrace turns two end points into one placed and rotated cylinder, so builders
 * need not work out angles for slanted parts.
 */
#include "Studio/StagingBuilder.h"

#include "Studio/StagingParts.h"

#include <cmath>

namespace tessaroy::studio {

namespace staging {

// Keys are tried in table order, so a more specific key must come before a broader one. Only the
// name is lowercased: a key with a capital letter would never match.
Builder builderFor(const QString& name, std::span<const KeyedBuilder> keys, Builder fallback)
{
    const QString lower = name.toLower();
    for (const auto& [key, builder] : keys) {
        if (lower.contains(QString::fromUtf8(key)))
            return builder;
    }
    return fallback;
}

void addBrace(platform::SceneNode& group, const osg::Vec3d& from, const osg::Vec3d& to, const PartLook& look, double radius)
{
    const osg::Vec3f delta(float(to.x() - from.x()), float(to.y() - from.y()), float(to.z() - from.z()));
    const double length = delta.length();
    // The cylinder's +Y along the brace: with Rx(pitch) Rz(roll), +Y goes to
    // (-sin roll, cos roll cos pitch, cos roll sin pitch).
    osg::Vec3d direction(delta);
    direction.normalize();
    // The clamp keeps rounding from pushing the value just past 1, where asin gives NaN. Roll
    // stays within ±90°, so cos roll is not negative and atan2 alone settles the pitch. From (0,
    // 0.15, 0.15) to (0, -0.15, -0.15) the direction is (0, -0.707, -0.707), roll 0 and pitch
    // -135°, which takes +Y onto it. Equal end points give length 0 and no turn.
    const double roll = length > 0 ? std::asin(std::clamp(-direction.x(), -1.0, 1.0)) : 0;
    const double pitch = length > 0 ? std::atan2(direction.z(), direction.y()) : 0;
    addPart(group, platform::SceneGeometry::cylinder(radius, length), look, (from + to) / 2, {pitch, 0, roll});
}

} // namespace staging

void buildStagingEquipment(const StagingAsset& asset, platform::SceneNode& group)
{
    switch (asset.category) {
    case StagingCategory::trussing: return staging::buildTrussing(asset, group);
    case StagingCategory::speakers:
    case StagingCategory::rigging:
    case StagingCategory::staging:
    case StagingCategory::effects: break;
    }
}

} // namespace tessaroy::studio
