/*
 * Words a message for a coordinate outside the free range, using the size and the canvas but not
 * the position in force. An empty string from reason() means there is nothing to tell, and
 * explain() uses it both to clear the label and to hide it.
 */
#include "Views/OutputMapping/PositionRefusal.h"

#include "Views/OutputMapping/PanelSectionParts.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace tessaroy::views {

QString PositionRefusal::reason(
    const output::OutputMappingManager& manager, Qt::Orientation axis, double pixels)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("PositionRefusal", text); };
    const bool horizontal = axis == Qt::Horizontal;
    const QSizeF scaled = manager.currentMapping->scaledSize();
    const double canvas = horizontal ? manager.canvasSize->width() : manager.canvasSize->height();
    // What the box leaves free on this axis, never negative: a height of 0.75 on 1080 pixels
    // leaves 270, and a height of 1.2 gives 0 instead of -216.
    const double furthest = std::max(0.0, (1 - (horizontal ? scaled.width() : scaled.height())) * canvas);
    // Half a pixel of slack at both ends keeps fractions quiet: with 270, both -0.4 and 270.5
    // return no message, while 271 does.
    if (pixels >= -0.5 && pixels <= furthest + 0.5)
        return {};
    const QString name = horizontal ? tr("X") : tr("Y");
    const QLocale locale;
    if (furthest < 0.5)
        return tr("%1 %2 was not taken: at this size the output fills the screen, so %1 stays 0.")
            .arg(name, locale.toString(pixels, 'g', 10));
    return tr("%1 %2 was not taken: the output stays on the screen, so %1 runs from 0 to %3 at this size.")
        .arg(name, locale.toString(pixels, 'g', 10), locale.toString(std::round(furthest), 'g', 10));
}

QLabel* PositionRefusal::makeNote(const QString& objectName)
{
    auto* note = new QLabel;
    note->setObjectName(objectName);
    note->setWordWrap(true);
    note->setStyleSheet(colorStyle(readableTextColor(QColor(0xff, 0x9f, 0x0a), note->palette())));
    // Hidden from the start, so placing it in a layout does not show an empty line.
    note->hide();
    return note;
}

void PositionRefusal::explain(
    QLabel* note, const output::OutputMappingManager& manager, Qt::Orientation axis, double pixels)
{
    const QString why = reason(manager, axis, pixels);
    note->setText(why);
    // The accessible name follows the text each time, so a screen reader does not keep an earlier
    // message.
    note->setAccessibleName(why);
    note->setVisible(!why.isEmpty());
}

} // namespace tessaroy::views
