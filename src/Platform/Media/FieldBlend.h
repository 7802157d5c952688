// Deinterlacing by field blend: each row becomes the mean of itself and the mean of its neighbours
// (1-2-1 vertically), so the two fields of an interlaced picture merge without combing, one frame per
// frame, at the cost of some vertical sharpness. Works in place on a picture nobody else reads yet;
// any thread.
#pragma once

#include "Platform/Gfx/PixelBuffer.h"

namespace tessaroy::platform {

// Both planes of a bi-planar buffer; 16-bit formats are blended as 16-bit samples.
void blendFields(PixelBuffer& buffer);

} // namespace tessaroy::platform
