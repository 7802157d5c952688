// The subject boxes over one source's picture, in list order (later ones on top), the primary
// subject marked by the identifier given rather than by the subjects' own flags. A box is true of
// the frame its subject was seen in, so over a picture shown more than maxBoxAgeNanoseconds after
// that frame it is not drawn: a person walks out from under such a box, and one the director no
// longer sees would be left on empty ground. Draws nothing while the boxes are switched off. A
// value; main thread.
#pragma once

#include "Director/Model/Subject.h"

#include <QList>
#include <QSizeF>
#include <QUuid>

#include <cstdint>
#include <optional>

class QPainter;

namespace tessaroy::views {

class AIEngineerOverlay {
public:
    // An analysis's delay after their frame, and the boxes stay up until the next analysis or refresh:
    // so a box leaves within half a second of the last picture its subject was seen in, before a
    // walker has gone half their width.
    static constexpr std::uint64_t maxBoxAgeNanoseconds = 300'000'000;

    // `shownFrameHostTime`: the host time of the picture the boxes go over; without it, or for a
    // subject whose frame's time is not known, every box is drawn.
    AIEngineerOverlay(QList<director::Subject> subjects, std::optional<QUuid> primarySubjectID,
        bool showBoundingBoxes, bool showLabels, bool showConfidence,
        std::optional<std::uint64_t> shownFrameHostTime = std::nullopt);

    // The subjects whose boxes belong on the picture shown, in drawing order.
    QList<director::Subject> drawnSubjects() const;
    void paint(QPainter& painter, QSizeF size) const;

private:
    QList<director::Subject> subjects_;
    std::optional<QUuid> primarySubjectID_;
    bool showBoundingBoxes_;
    bool showLabels_;
    bool showConfidence_;
    std::optional<std::uint64_t> shownFrameHostTime_;
};

} // namespace tessaroy::views
