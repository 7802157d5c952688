// The second host of the view renderers. It differs from `MetalView` only in how the platform it was
// written for kept the renderer; here it is the same view, later blur settings included. Main thread
// only.
#pragma once

#include "Views/Multiview/MetalView.h"

namespace tessaroy::views {

using MetalViewContainer = MetalView;

} // namespace tessaroy::views
