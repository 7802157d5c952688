// The procedural geometry of set pieces: desk, chair, sofa, table, stage, speaker, bookshelf and a
// plain block for anything else, chosen by a keyword of the piece's name. Every builder fills the
// group so the piece stands on y = 0, rises to its height and faces +z.
#pragma once

#include "Studio/StudioAssets.h"

#include "Platform/Scene/SceneNode.h"

namespace tessaroy::studio {

enum class SetPieceShape { desk, chair, sofa, table, stage, speaker, bookshelf, block };

// The first keyword of the lowercased name decides: desk, chair, sofa, table, stage or platform,
// speaker, bookshelf; block otherwise.
SetPieceShape setPieceShapeFor(const QString& name);
void buildSetPiece(SetPieceShape shape, const SetPieceAsset& asset, platform::SceneNode& group);

} // namespace tessaroy::studio
