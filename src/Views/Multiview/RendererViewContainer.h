// The second host of the view renderers. It differs from `RendererView` only in how the platform it was
// written for kept the renderer; here it is the same view, later blur settings included. Main thread
// only.
#pragma once

#include "Views/Multiview/RendererView.h"

namespace tessaroy::views {

using RendererViewContainer = RendererView;

} // namespace tessaroy::views
