// Everything the director shows over one source's picture, read from its state: the source's
// subject boxes over the whole area, its audio level at the bottom left, its PTZ status at the top
// right (only for a PTZ camera) and its score card at the bottom right (only when it has a score),
// each behind its own switch. The boxes are those true of the picture shown (see AIEngineerOverlay).
// Reads the state when painted; main thread.
#pragma once

#include "Director/AIEngineerState.h"

#include <QSizeF>
#include <QString>

#include <cstdint>
#include <optional>

class QPainter;

namespace tessaroy::views {

class AIEngineerCompositeOverlay {
public:
    static constexpr qreal cornerInset = 8;

    AIEngineerCompositeOverlay(const director::AIEngineerState& state, QString sourceID, bool showSubjects,
        bool showAudio, bool showPTZ, bool showScore,
        std::optional<std::uint64_t> shownFrameHostTime = std::nullopt);

    void paint(QPainter& painter, QSizeF size) const;

private:
    bool isPTZCamera() const;

    const director::AIEngineerState& state_;
    QString sourceID_;
    bool showSubjects_;
    bool showAudio_;
    bool showPTZ_;
    bool showScore_;
    std::optional<std::uint64_t> shownFrameHostTime_;
};

} // namespace tessaroy::views
