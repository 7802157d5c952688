/*
 * Filters the given subjects by the age of their frame against the picture shown, then draws one
 * box for each that remains.
 */
#include "Views/Director/Overlay/AIEngineerOverlay.h"

#include "Views/Director/Overlay/SubjectBoundingBox.h"

namespace tessaroy::views {

AIEngineerOverlay::AIEngineerOverlay(QList<director::Subject> subjects, std::optional<QUuid> primarySubjectID,
    bool showBoundingBoxes, bool showLabels, bool showConfidence,
    std::optional<std::uint64_t> shownFrameHostTime)
    : subjects_(std::move(subjects))
    , primarySubjectID_(primarySubjectID)
    , showBoundingBoxes_(showBoundingBoxes)
    , showLabels_(showLabels)
    , showConfidence_(showConfidence)
    , shownFrameHostTime_(shownFrameHostTime)
{
}

// With a picture shown at 1,000,000,000 ns, a subject seen at 700,000,000 is exactly at the limit
// and stays, while one seen at 699,999,999 is dropped.
QList<director::Subject> AIEngineerOverlay::drawnSubjects() const
{
    QList<director::Subject> drawn = subjects_;
    if (shownFrameHostTime_) {
        // A box of a frame newer than the picture shown is as near to it as the camera's next picture.
        drawn.removeIf([shown = *shownFrameHostTime_](const director::Subject& subject) {
            // Zero means the frame's time is not known. The times are unsigned, so the less-than
            // test must come before the subtraction, which would otherwise wrap to a huge age for
            // a newer frame.
            return subject.frameHostTime != 0 && subject.frameHostTime < shown
                && shown - subject.frameHostTime > maxBoxAgeNanoseconds;
        });
    }
    return drawn;
}

void AIEngineerOverlay::paint(QPainter& painter, QSizeF size) const
{
    if (!showBoundingBoxes_)
        return;
    for (const director::Subject& subject : drawnSubjects()) {
        // Without a primary id no box is marked.
        const bool isPrimary = primarySubjectID_ && *primarySubjectID_ == subject.id;
        SubjectBoundingBox(subject, isPrimary, showLabels_, showConfidence_, size).paint(painter);
    }
}

} // namespace tessaroy::views
