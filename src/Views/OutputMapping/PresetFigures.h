// The figures a preset's row and editor print for its mapping: the normalised values times the fixed
// 1920 by 1080 reference, whole numbers toward zero. An imported preset may hold values no whole
// number can carry; those print as "–" so the row still reads.
#pragma once

#include "Output/OutputMapping.h"

#include <QString>

namespace tessaroy::views {

QString wholeFigure(double value);
QString presetPositionFigures(const output::OutputMapping& mapping, const QString& separator);
QString presetSizeFigures(const output::OutputMapping& mapping);
QString presetRotationFigure(const output::OutputMapping& mapping);

} // namespace tessaroy::views
