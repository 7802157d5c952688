// Why a typed X or Y of the output's box is not the one in force: the manager keeps the scaled box on
// the screen, so X runs from 0 to the canvas width less the box's width (Y likewise), and at full size
// it stays 0; a number beyond that is held at the nearer edge. The one rule every editor of the box's
// position explains itself by, and the note that says it, told after the edit from the value in force,
// so the note and the field agree. Main thread only.
#pragma once

#include "Output/OutputMappingManager.h"

#include <QString>

class QLabel;

namespace tessaroy::views {

class PositionLimitNote {
public:
    // Empty when `typedPixels` lies within what the manager takes, to half a pixel.
    static QString reason(
        const output::OutputMappingManager& manager, Qt::Orientation axis, double typedPixels);
    // A wrapping note in a warning colour, hidden while there is nothing to say.
    static QLabel* makeNote(const QString& objectName);
    // After the edit: shows the reason for `typedPixels` in the note, or hides it.
    static void explain(
        QLabel* note, const output::OutputMappingManager& manager, Qt::Orientation axis, double typedPixels);
};

} // namespace tessaroy::views
