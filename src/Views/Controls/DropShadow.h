// A widget's drop shadow made from a design shadow style. Main thread only.
#pragma once

#include "Views/Style/TahoeDesign.h"

class QGraphicsDropShadowEffect;
class QObject;

namespace tessaroy::views {

QGraphicsDropShadowEffect* dropShadow(const TahoeDesign::ShadowStyle& style, QObject* parent);

} // namespace tessaroy::views
