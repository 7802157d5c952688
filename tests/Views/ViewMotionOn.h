// Motion on while one of these lives, as on a screen someone watches: animations run, even on the
// offscreen platform, and take their real time.
#pragma once

#include "Views/Controls/ViewMotion.h"

#include <optional>

namespace tessaroy::test {

struct MotionOn {
    MotionOn() { views::ViewMotion::setInstant(false); }
    ~MotionOn() { views::ViewMotion::setInstant(std::nullopt); }
};

} // namespace tessaroy::test
