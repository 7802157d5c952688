// The text of a title layer: what it says, how big, in which colour and alignment, and whether the
// layer is fitted to the text when it is edited. A plain value; any thread.
#pragma once

#include "Production/RGBAColor.h"

#include <QString>
#include <QUuid>

namespace tessaroy::production {

struct TitleOverlay {
    // Shown as "Left", "Center" and "Right".
    enum class Alignment { leading, center, trailing };

    QUuid id = QUuid::createUuid();
    QString text = QStringLiteral("Title");
    double fontSize = 48;
    RGBAColor color = RGBAColor::white;
    Alignment alignment = Alignment::center;
    bool autoFit = true;

    bool operator==(const TitleOverlay&) const = default;
};

} // namespace tessaroy::production
