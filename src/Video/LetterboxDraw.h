// The picture step every monitor and output shares: a BGRA texture drawn into a box of a BGRA drawable,
// everything outside the box opaque black. Made smaller with libyuv's box filter, which keeps a 1080p frame
// cheap to show on a smaller view, in bands of rows on the shared worker pool; made larger bilinearly. Free
// function; call it where the drawable is written (a command buffer), with nobody else writing the drawable
// meanwhile.
#pragma once

#include "Platform/Gfx/GfxError.h"
#include "Platform/Gfx/Texture.h"

#include <QRect>

#include <expected>

namespace tessaroy::video {

// `box` is clipped to the drawable; without a source the whole drawable turns black.
std::expected<void, platform::GfxError> drawLetterboxed(
    const platform::Texture* source, platform::Texture& drawable, QRect box);

} // namespace tessaroy::video
