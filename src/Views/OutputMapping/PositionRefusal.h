// Why a typed X or Y of the output's box was not taken: the manager keeps the scaled box on the
// screen, so X runs from 0 to the canvas width less the box's width (Y likewise), and at full size
// it stays 0. The one rule every editor of the box's position explains itself by, and the note
// that says it. Main thread only.
#pragma once

#include "Output/OutputMappingManager.h"

#include <QString>

class QLabel;

namespace tessaroy::views {

class PositionRefusal {
public:
    // Empty when `pixels` lies within what the manager takes, to half a pixel.
    static QString reason(const output::OutputMappingManager& manager, Qt::Orientation axis, double pixels);
    // A wrapping note in a warning colour, hidden while there is nothing to say.
    static QLabel* makeNote(const QString& objectName);
    // Shows the reason for `pixels` in the note, or hides it.
    static void explain(
        QLabel* note, const output::OutputMappingManager& manager, Qt::Orientation axis, double pixels);
};

} // namespace tessaroy::views
