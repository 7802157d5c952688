#include "Views/Director/Overlay/AIEngineerOverlay.h"

#include "Views/Director/Overlay/SubjectBoundingBox.h"

namespace tessaroy::views {

AIEngineerOverlay::AIEngineerOverlay(QList<director::Subject> subjects, std::optional<QUuid> primarySubjectID,
    bool showBoundingBoxes, bool showLabels, bool showConfidence)
    : subjects_(std::move(subjects))
    , primarySubjectID_(primarySubjectID)
    , showBoundingBoxes_(showBoundingBoxes)
    , showLabels_(showLabels)
    , showConfidence_(showConfidence)
{
}

void AIEngineerOverlay::paint(QPainter& painter, QSizeF size) const
{
    if (!showBoundingBoxes_)
        return;
    for (const director::Subject& subject : subjects_) {
        const bool isPrimary = primarySubjectID_ && *primarySubjectID_ == subject.id;
        SubjectBoundingBox(subject, isPrimary, showLabels_, showConfidence_, size).paint(painter);
    }
}

} // namespace tessaroy::views
