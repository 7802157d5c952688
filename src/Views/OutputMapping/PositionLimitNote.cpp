/*
 * Checks a typed coordinate against the range the current size leaves free and words the result.
 * reason() works out that range from the mapping and the canvas and returns an empty string inside
 * it; explain() puts the answer in a label from makeNote() and shows or hides it.
 */
#include "Views/OutputMapping/PositionLimitNote.h"

#include "Views/OutputMapping/PanelSectionParts.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace tessaroy::views {

QString PositionLimitNote::reason(
    const output::OutputMappingManager& manager, Qt::Orientation axis, double typedPixels)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("PositionLimitNote", text); };
    const bool horizontal = axis == Qt::Horizontal;
    const QSizeF scaled = manager.currentMapping->scaledSize();
    const double canvas = horizontal ? manager.canvasSize->width() : manager.canvasSize->height();
    // The scaled size is a fraction of the canvas: a width of 0.5 on 1920 pixels leaves 960, and a
    // width of 1 or more leaves 0. With 960, typing 960.4 passes and 961 gets a reason.
    const double furthest = std::max(0.0, (1 - (horizontal ? scaled.width() : scaled.height())) * canvas);
    if (typedPixels >= -0.5 && typedPixels <= furthest + 0.5)
        return {};
    const QString name = horizontal ? tr("X") : tr("Y");
    const QLocale locale;
    const QString typed = locale.toString(typedPixels, 'g', 10);
    // Below half a pixel the limit would round to 0, and the other sentence would read "from 0 to
    // 0".
    if (furthest < 0.5)
        return tr("%1 %2 is off the screen: at this size the output fills the screen, so %1 stays 0.")
            .arg(name, typed);
    const QPointF position = manager.pixelPosition();
    const double inForce = horizontal ? position.x() : position.y();
    return tr("%1 %2 is off the screen: at this size %1 runs from 0 to %3, so it is %4.")
        .arg(name, typed, locale.toString(std::round(furthest), 'g', 10),
            locale.toString(std::round(inForce), 'g', 10));
}

QLabel* PositionLimitNote::makeNote(const QString& objectName)
{
    auto* note = new QLabel;
    note->setObjectName(objectName);
    note->setWordWrap(true);
    note->setStyleSheet(colorStyle(readableTextColor(QColor(0xff, 0x9f, 0x0a), note->palette())));
    note->hide();
    return note;
}

void PositionLimitNote::explain(
    QLabel* note, const output::OutputMappingManager& manager, Qt::Orientation axis, double pixels)
{
    const QString why = reason(manager, axis, pixels);
    note->setText(why);
    note->setAccessibleName(why);
    // The label must have a parent by now, since showing one without a parent opens it as its own
    // window.
    note->setVisible(!why.isEmpty());
}

} // namespace tessaroy::views
