// The subject boxes over one source's picture, in list order (later ones on top), the primary
// subject marked by the identifier given rather than by the subjects' own flags. Draws nothing
// while the boxes are switched off. A value; main thread.
#pragma once

#include "Director/Model/Subject.h"

#include <QList>
#include <QSizeF>
#include <QUuid>

#include <optional>

class QPainter;

namespace tessaroy::views {

class AIEngineerOverlay {
public:
    AIEngineerOverlay(QList<director::Subject> subjects, std::optional<QUuid> primarySubjectID,
        bool showBoundingBoxes, bool showLabels, bool showConfidence);

    void paint(QPainter& painter, QSizeF size) const;

private:
    QList<director::Subject> subjects_;
    std::optional<QUuid> primarySubjectID_;
    bool showBoundingBoxes_;
    bool showLabels_;
    bool showConfidence_;
};

} // namespace tessaroy::views
