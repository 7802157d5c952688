// The picture step every monitor and output shares: a BGRA texture drawn into a box of a BGRA drawable,
// everything outside the box opaque black. Made smaller with libyuv's box filter (to exactly half by our
// own vector loop of the same arithmetic), which keeps a 1080p frame cheap to show on a smaller view, in
// bands of rows on a worker pool; made larger bilinearly. Free function; call it where the drawable is
// written (a command buffer), with nobody else writing the drawable meanwhile.
#pragma once

#include "Platform/Gfx/GfxError.h"
#include "Platform/Gfx/Texture.h"

#include <QRect>

#include <expected>

namespace tessaroy::platform {
class WorkerPool;
}

namespace tessaroy::video {

// `box` is clipped to the drawable; without a source the whole drawable turns black. The bands run on
// `pool`, the shared one when null.
std::expected<void, platform::GfxError> drawLetterboxed(const platform::Texture* source,
    platform::Texture& drawable, QRect box, platform::WorkerPool* pool = nullptr);

} // namespace tessaroy::video
