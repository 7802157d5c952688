// Shared pieces of the staging builders: their material and geometry helpers, and one builder
// entry per family.
#pragma once

#include "Studio/StudioAssets.h"
#include "Studio/StudioPart.h"

#include "Platform/Scene/SceneNode.h"

#include <numbers>
#include <span>

namespace tessaroy::studio::staging {

using Builder = void (*)(const StagingAsset&, platform::SceneNode&, const PartLook&);

struct KeyedBuilder {
    const char* key;
    Builder builder;
};

// Angles from single-precision pi, as the pieces were laid out.
inline constexpr double quarterTurn = double(std::numbers::pi_v<float> / 2);

// The first builder whose key the lowercased name contains; `fallback` when none.
Builder builderFor(const QString& name, std::span<const KeyedBuilder> keys, Builder fallback);

// A cylinder of `radius` from `from` to `to`.
void addBrace(platform::SceneNode& group, const osg::Vec3d& from, const osg::Vec3d& to, const PartLook& look, double radius);

void buildTrussing(const StagingAsset& asset, platform::SceneNode& group);

} // namespace tessaroy::studio::staging
